// The fuzz corpora of the level's text parsers, replayed with this build's compiler and sanitizers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "LevelTextFuzz.h"

namespace {

int Replay(const char* corpus, int (*entry)(const std::uint8_t*, std::size_t)) {
    auto folder = std::filesystem::path(std::getenv("MOLEHOP_SOURCE_DIR")) / "fuzz/corpus" / corpus;
    int count = 0;
    for (const auto& file : std::filesystem::directory_iterator(folder)) {
        SCOPED_TRACE(file.path().string());
        std::ifstream in(file.path(), std::ios::binary);
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
        entry(bytes.data(), bytes.size());
        ++count;
    }
    return count;
}

TEST(LevelTextCorpusTest, BeatTimes) {
    EXPECT_GT(Replay("beat_times", FuzzBeatTimes), 0);
}

TEST(LevelTextCorpusTest, PlatformTypes) {
    EXPECT_GT(Replay("platform_types", FuzzPlatformTypes), 0);
}

}  // namespace
