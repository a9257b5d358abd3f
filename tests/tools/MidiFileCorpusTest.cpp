// The MIDI fuzz corpus, replayed with this build's compiler and sanitizers.
#include <gtest/gtest.h>

#include "MidiFileFuzz.h"
#include "support/FuzzCorpus.h"

namespace {

TEST(MidiFileCorpusTest, EveryInputKeepsTheInvariants) {
    EXPECT_GT(Testing::ReplayCorpus("midi_file", FuzzMidiFile), 0);
}

}  // namespace
