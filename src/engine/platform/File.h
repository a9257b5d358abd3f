#pragma once
#include <cstdint>
#include <string>
#include <system_error>
#include <vector>

namespace Engine {

// Whole-file reads for the engine and the tools.
class File {
public:
    // Appends the whole file at `path` to `bytes`; on failure returns why (a folder is
    // std::errc::is_a_directory) and leaves what was read so far.
    static std::error_code ReadAllBytes(const std::string& path, std::vector<std::uint8_t>& bytes);
};

}  // namespace Engine
