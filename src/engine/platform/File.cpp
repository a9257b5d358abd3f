#include "engine/platform/File.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

namespace Engine {

namespace {

std::error_code LastError() {
    return {errno, std::generic_category()};
}

// Opens `path` for reading with its status; a folder is an error.
std::error_code OpenForReading(const std::string& path, int& fd, struct stat& info) {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return LastError();
    if (::fstat(fd, &info) != 0) {
        std::error_code error = LastError();
        ::close(fd);
        return error;
    }
    if (S_ISDIR(info.st_mode)) {
        ::close(fd);
        return std::make_error_code(std::errc::is_a_directory);
    }
    return {};
}

}  // namespace

std::error_code File::ReadAllBytes(const std::string& path, std::vector<std::uint8_t>& bytes) {
    int fd = -1;
    struct stat info {};
    if (auto error = OpenForReading(path, fd, info)) return error;
    // Read straight into the vector's tail: room for the whole of a regular file, grown as a stream
    // (or a file that grew meanwhile) turns out longer.
    std::size_t filled = bytes.size();
    std::size_t room = S_ISREG(info.st_mode) ? static_cast<std::size_t>(info.st_size) + 1 : 1 << 16;
    for (;;) {
        if (bytes.size() < filled + room) bytes.resize(filled + room);
        ssize_t n = ::read(fd, bytes.data() + filled, bytes.size() - filled);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            std::error_code error = LastError();
            bytes.resize(filled);
            ::close(fd);
            return error;
        }
        filled += static_cast<std::size_t>(n);
        if (filled == bytes.size()) room = std::max<std::size_t>(filled / 2, 1 << 16);
    }
    bytes.resize(filled);
    ::close(fd);
    return {};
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
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return std::make_error_code(std::errc::not_supported);
    }
    const auto size = static_cast<std::size_t>(info.st_size);
    if (size > 0) {
        void* at = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (at == MAP_FAILED) {
            std::error_code error = LastError();
            ::close(fd);
            return error;
        }
        data_ = static_cast<const std::uint8_t*>(at);
        size_ = size;
    }
    ::close(fd);
    return {};
}

}  // namespace Engine
