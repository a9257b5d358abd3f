// The fuzz corpora of the level's text parsers, replayed with this build's compiler and sanitizers.
#include <gtest/gtest.h>

#include "LevelTextFuzz.h"
#include "support/FuzzCorpus.h"

namespace {

TEST(LevelTextCorpusTest, BeatTimes) {
    EXPECT_GT(Testing::ReplayCorpus("beat_times", FuzzBeatTimes), 0);
}

TEST(LevelTextCorpusTest, PlatformTypes) {
    EXPECT_GT(Testing::ReplayCorpus("platform_types", FuzzPlatformTypes), 0);
}

}  // namespace
