// The MIDI fuzz corpus, replayed with this build's compiler and sanitizers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "MidiFileFuzz.h"

namespace {

TEST(MidiFileCorpusTest, EveryInputKeepsTheInvariants) {
    auto folder = std::filesystem::path(std::getenv("MOLEHOP_SOURCE_DIR")) / "fuzz/corpus/midi_file";
    int count = 0;
    for (const auto& file : std::filesystem::directory_iterator(folder)) {
        SCOPED_TRACE(file.path().string());
        std::ifstream in(file.path(), std::ios::binary);
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
        FuzzMidiFile(bytes.data(), bytes.size());
        ++count;
    }
    EXPECT_GT(count, 0);
}

}  // namespace
