// Runs every file of the given folders (or the given files) through a fuzz entry: the fuzz corpus as
// regression cases, with the normal compiler and sanitizers.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

// The entry replayed: the content reader's unless the build names another.
#ifdef FUZZ_HEADER
#include FUZZ_HEADER
#else
#include "BinaryContentFuzz.h"
#define FUZZ_ENTRY FuzzBinaryContent
#endif

namespace {

int Replay(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", file.c_str());
        return 1;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    FUZZ_ENTRY(bytes.data(), bytes.size());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    int failures = 0;
    int count = 0;
    for (int a = 1; a < argc; ++a) {
        std::filesystem::path path(argv[a]);
        if (std::filesystem::is_directory(path)) {
            for (const auto& entry : std::filesystem::directory_iterator(path)) {
                if (!entry.is_regular_file()) continue;
                failures += Replay(entry.path());
                ++count;
            }
        } else {
            failures += Replay(path);
            ++count;
        }
    }
    std::printf("replayed %d inputs\n", count);
    return failures == 0 && count > 0 ? 0 : 1;
}
