#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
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

// A file mapped read-only into memory: its pages are read from disk when first touched, so a reader
// that looks at a few pieces of a large file (a sound's header and last page) reads only those. The file
// must not shrink while it is mapped. Move-only.
class MappedFile {
public:
    MappedFile() = default;
    MappedFile(MappedFile&& other) noexcept;
    MappedFile& operator=(MappedFile&& other) noexcept;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    ~MappedFile();

    // Maps the file at `path` (an empty file maps to no bytes); on failure returns why, as ReadAllBytes
    // does, and maps nothing.
    std::error_code Open(const std::string& path);
    std::span<const std::uint8_t> bytes() const { return {data_, size_}; }

private:
    void Close();

    const std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace Engine
