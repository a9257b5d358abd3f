/*
 * Reads a file to its end in 64 KiB chunks, appending to the caller's vector and reporting failed
 * open and read calls as error codes.
 */
#include "engine/platform/File.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace Engine {

std::error_code File::ReadAllBytes(const std::string& path, std::vector<std::uint8_t>& bytes) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {errno, std::generic_category()};
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(fd);
        return std::make_error_code(std::errc::is_a_directory);
    }
    // The size only saves reallocations; the loop reads until end of file whatever it says.
    if (S_ISREG(info.st_mode)) bytes.reserve(bytes.size() + static_cast<std::size_t>(info.st_size));
    std::uint8_t chunk[1 << 16];
    for (;;) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            // The code is taken before close, which may overwrite errno.
            std::error_code error(errno, std::generic_category());
            ::close(fd);
            return error;
        }
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    ::close(fd);
    return {};
}

}  // namespace Engine
