#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace Engine {

// The largest file of each kind the programs read from outside. A larger file is refused before any of
// it is read, so that a sparse file or a link to a device cannot take the memory.
struct FileLimits {
    static constexpr std::size_t kSmallText = std::size_t{1} << 20;   // settings, keys, identifiers
    static constexpr std::size_t kLevel = std::size_t{4} << 20;       // a level's text, a content file
    static constexpr std::size_t kCatalogue = std::size_t{32} << 20;  // catalogues, MIDI files, pictures
    static constexpr std::size_t kAudio = std::size_t{512} << 20;     // music
};

// Why a file that exists is not read.
enum class FileError {
    NotRegular = 1,  // a FIFO, a device, a socket: never opened for reading, never waited on
    TooLarge,        // over the limit of its kind
};
std::error_code make_error_code(FileError error);

// Whole-file reads and writes for the engine and the tools.
class File {
public:
    // Appends the whole file at `path` to `bytes`. Only a regular file of at most `maxBytes` is read: a
    // folder is std::errc::is_a_directory, any other file that is not regular FileError::NotRegular, a
    // larger one FileError::TooLarge. On failure returns why and leaves `bytes` as it was.
    static std::error_code ReadAllBytes(const std::string& path, std::vector<std::uint8_t>& bytes,
                                        std::size_t maxBytes);
    // What ReadAllBytes with the same limit would refuse, without reading the file.
    static std::error_code CheckReadable(const std::string& path, std::size_t maxBytes);
    // Creates or replaces the file at `path` with `data`: written and synced to a temporary file beside
    // it (named `<path>.part-XXXXXX`), then renamed over it, so that a kill or a full disk leaves the old
    // file or the new one, never a cut one. The file gets the permissions `mode`.
    static std::error_code WriteAtomically(const std::string& path, std::string_view data,
                                           unsigned mode = 0644);
    // Whether a file name is one of WriteAtomically's temporary files.
    static bool IsPartialName(std::string_view fileName);
};

// A regular file kept open for reading in pieces: what a reader decodes and then copies is the one
// file it opened, whatever happens to its path meanwhile, and never needs to be held in memory whole.
// Move-only.
class ReadableFile {
public:
    ReadableFile() = default;
    ReadableFile(ReadableFile&& other) noexcept;
    ReadableFile& operator=(ReadableFile&& other) noexcept;
    ReadableFile(const ReadableFile&) = delete;
    ReadableFile& operator=(const ReadableFile&) = delete;
    ~ReadableFile();

    // Opens what File::ReadAllBytes with the same limit would read; on failure returns why, as it does.
    std::error_code Open(const std::string& path, std::size_t maxBytes);
    // The size the file had when it was opened.
    std::size_t size() const { return size_; }
    // Reads up to `count` bytes from `offset` on: the bytes read, 0 at the end, -1 on a failure.
    long ReadAt(std::size_t offset, void* into, std::size_t count) const;
    // Writes the file's bytes (of its size when opened) to `path` as File::WriteAtomically does.
    std::error_code CopyAtomically(const std::string& path, unsigned mode = 0644) const;

private:
    void Close();

    int fd_ = -1;
    std::size_t size_ = 0;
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

    // Maps the regular file at `path` (an empty file maps to no bytes); on failure returns why, as
    // ReadAllBytes does, and maps nothing.
    std::error_code Open(const std::string& path);
    std::span<const std::uint8_t> bytes() const { return {data_, size_}; }

private:
    void Close();

    const std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace Engine

template <>
struct std::is_error_code_enum<Engine::FileError> : std::true_type {};
