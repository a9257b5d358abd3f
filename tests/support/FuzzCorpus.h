#pragma once
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace Testing {

// Runs every file of fuzz/corpus/<corpus>/ through a fuzz entry (which aborts when an invariant breaks):
// a fuzz corpus as regression cases with this build's compiler and sanitizers. Returns the inputs run.
inline int ReplayCorpus(const char* corpus, int (*entry)(const std::uint8_t*, std::size_t)) {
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

}  // namespace Testing
