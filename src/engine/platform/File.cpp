/*
 * Reads, maps and replaces files through POSIX calls and reports failures as std::error_code.
 * Opening for reading goes through OpenForReading, which lets only regular files past; OpenWithin
 * adds a size limit for callers that have one. Both ways of writing go through ReplaceAtomically,
 * which gets the bytes from a callback that writes to a descriptor. ReadableFile and MappedFile
 * own what they opened, hand it over when moved and release it in Close.
 */
#include "engine/platform/File.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <utility>
#include <vector>

namespace Engine {

namespace {

// Call it directly after the failed call, before another one can change errno.
std::error_code LastError() {
    return {errno, std::generic_category()};
}

// Gives FileError values a text, so that they can travel as std::error_code beside errno values.
class FileErrorCategory : public std::error_category {
public:
    const char* name() const noexcept override { return "file"; }
    std::string message(int value) const override {
        switch (static_cast<FileError>(value)) {
            case FileError::NotRegular:
                return "not a regular file";
            case FileError::TooLarge:
                return "larger than a file of this kind can be";
        }
        return "file error";
    }
};

// Opens `path` for reading with its status; only a regular file is kept open. The open does not wait:
// a FIFO without a writer would otherwise block it forever.
std::error_code OpenForReading(const std::string& path, int& fd, struct stat& info) {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return LastError();
    std::error_code error;
    // The status is taken from the descriptor, not the path, so it describes the very file that
    // will be read even if the path is replaced meanwhile.
    if (::fstat(fd, &info) != 0)
        error = LastError();
    else if (S_ISDIR(info.st_mode))
        error = std::make_error_code(std::errc::is_a_directory);
    else if (!S_ISREG(info.st_mode))
        error = FileError::NotRegular;
    if (error) {
        ::close(fd);
        // A caller that sees an error has nothing to close.
        fd = -1;
    }
    return error;
}

std::error_code OpenWithin(const std::string& path, std::size_t maxBytes, int& fd, struct stat& info) {
    if (auto error = OpenForReading(path, fd, info)) return error;
    // A file of exactly maxBytes passes.
    if (static_cast<std::uint64_t>(info.st_size) > maxBytes) {
        ::close(fd);
        fd = -1;
        return FileError::TooLarge;
    }
    return {};
}

bool WriteFully(int fd, std::string_view data) {
    while (!data.empty()) {
        // A write may take only part of the data; the loop drops that part and offers the rest.
        // One that a signal interrupted is repeated.
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

constexpr std::string_view kPartialMark = ".part-";

}  // namespace

std::error_code make_error_code(FileError error) {
    // Error categories are compared by address, so all codes must share one object.
    static const FileErrorCategory category;
    return {static_cast<int>(error), category};
}

std::error_code File::CheckReadable(const std::string& path, std::size_t maxBytes) {
    int fd = -1;
    struct stat info {};
    if (auto error = OpenWithin(path, maxBytes, fd, info)) return error;
    ::close(fd);
    return {};
}

std::error_code File::ReadAllBytes(const std::string& path, std::vector<std::uint8_t>& bytes,
                                   std::size_t maxBytes) {
    int fd = -1;
    struct stat info {};
    if (auto error = OpenWithin(path, maxBytes, fd, info)) return error;
    // Read straight into the vector's tail: room for the whole file and one byte more, grown if the file
    // grew meanwhile, up to one byte past the limit.
    const std::size_t start = bytes.size();
    // The caller's vector may already hold data: `start` marks its end, `filled` the end of what
    // has been read so far.
    std::size_t filled = start;
    // The spare byte lets the end of the file be found without growing the vector: with 100 bytes
    // there is room for 101, and after a read of 100 the next one asks for 1 and gets 0.
    std::size_t room = static_cast<std::size_t>(info.st_size) + 1;
    std::error_code error;
    for (;;) {
        if (bytes.size() < filled + room) bytes.resize(filled + room);
        ssize_t n = ::read(fd, bytes.data() + filled, bytes.size() - filled);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            error = LastError();
            break;
        }
        filled += static_cast<std::size_t>(n);
        if (filled - start > maxBytes) {
            error = FileError::TooLarge;
            break;
        }
        // Reached when the file holds more than its status said. The next step is half of what is
        // filled but at least 64 KiB, and at most maxBytes + 1, which is enough to notice a file
        // over the limit.
        if (filled == bytes.size()) room = std::min(std::max<std::size_t>(filled / 2, 1 << 16), maxBytes + 1);
    }
    ::close(fd);
    // Cuts off the unused room or, after an error, everything this call added.
    bytes.resize(error ? start : filled);
    return error;
}

namespace {

// Creates or replaces `path` with what `fill` writes to a temporary file beside it (true when it wrote
// it all), synced and then renamed over it.
template <class Fill>
std::error_code ReplaceAtomically(const std::string& path, unsigned mode, Fill&& fill) {
    std::string partial = path + std::string(kPartialMark) + "XXXXXX";
    // mkostemp puts the chosen name into `partial` in place of the six X. The file lies in the
    // target's folder because rename cannot cross file systems.
    int fd = ::mkostemp(partial.data(), O_CLOEXEC);
    if (fd < 0) return LastError();
    std::error_code error;
    // `fill` must leave its reason in errno when it returns false. The sync precedes the rename,
    // so that the final name does not come to stand for data not yet on disk.
    if (!fill(fd) || ::fsync(fd) != 0) error = LastError();
    // mkostemp makes the file private to its owner; the kept file gets the permissions asked for.
    if (!error && ::fchmod(fd, static_cast<mode_t>(mode)) != 0) error = LastError();
    // close can still report a failed write, so its result counts, but it does not displace an
    // earlier error.
    if (::close(fd) != 0 && !error) error = LastError();
    if (!error && ::rename(partial.c_str(), path.c_str()) != 0) error = LastError();
    if (error) ::unlink(partial.c_str());
    return error;
}

}  // namespace

std::error_code File::WriteAtomically(const std::string& path, std::string_view data, unsigned mode) {
    return ReplaceAtomically(path, mode, [&](int fd) { return WriteFully(fd, data); });
}

ReadableFile::ReadableFile(ReadableFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), size_(std::exchange(other.size_, 0)) {}

ReadableFile& ReadableFile::operator=(ReadableFile&& other) noexcept {
    // Without this test, moving an object onto itself would close its file.
    if (this != &other) {
        Close();
        fd_ = std::exchange(other.fd_, -1);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

ReadableFile::~ReadableFile() {
    Close();
}

void ReadableFile::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    size_ = 0;
}

std::error_code ReadableFile::Open(const std::string& path, std::size_t maxBytes) {
    Close();
    struct stat info {};
    // On failure OpenWithin leaves fd_ at -1, so the object stays closed with size 0.
    if (auto error = OpenWithin(path, maxBytes, fd_, info)) return error;
    size_ = static_cast<std::size_t>(info.st_size);
    return {};
}

long ReadableFile::ReadAt(std::size_t offset, void* into, std::size_t count) const {
    for (;;) {
        // pread takes its own offset and does not move the descriptor's position, so reads do not
        // depend on their order.
        ssize_t n = ::pread(fd_, into, count, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) continue;
        return static_cast<long>(n);
    }
}

std::error_code ReadableFile::CopyAtomically(const std::string& path, unsigned mode) const {
    return ReplaceAtomically(path, mode, [&](int out) {
        std::vector<char> block(1 << 16);
        for (std::size_t at = 0; at < size_;) {
            // Bytes appended since the opening are left out: for a size of 70,000 the full reads
            // ask for 65,536 and then 4,464.
            long n = ReadAt(at, block.data(), std::min(block.size(), size_ - at));
            if (n <= 0) {
                if (n == 0) errno = EIO;  // the file shrank since it was opened
                return false;
            }
            if (!WriteFully(out, std::string_view(block.data(), static_cast<std::size_t>(n)))) return false;
            at += static_cast<std::size_t>(n);
        }
        return true;
    });
}

bool File::IsPartialName(std::string_view fileName) {
    auto at = fileName.rfind(kPartialMark);
    // Six is the length of the part mkostemp fills in. In "a.part-Ab12Cd" the mark begins 12
    // characters before the end, so it matches; "a.part-1" does not.
    return at != std::string_view::npos && fileName.size() - at == kPartialMark.size() + 6;
}

MappedFile::MappedFile(MappedFile&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
    if (this != &other) {
        Close();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

MappedFile::~MappedFile() {
    Close();
}

void MappedFile::Close() {
    if (data_) ::munmap(const_cast<std::uint8_t*>(data_), size_);
    data_ = nullptr;
    size_ = 0;
}

std::error_code MappedFile::Open(const std::string& path) {
    Close();
    int fd = -1;
    struct stat info {};
    if (auto error = OpenForReading(path, fd, info)) return error;
    const auto size = static_cast<std::size_t>(info.st_size);
    // mmap refuses a length of 0, so an empty file succeeds with data_ null, and Close then has
    // nothing to unmap.
    if (size > 0) {
        void* at = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (at == MAP_FAILED) {
            // Taken before the close, which may change errno.
            std::error_code error = LastError();
            ::close(fd);
            return error;
        }
        // The mapping stays valid after its descriptor is closed, so none is kept.
        data_ = static_cast<const std::uint8_t*>(at);
        size_ = size;
    }
    ::close(fd);
    return {};
}

}  // namespace Engine
