/*
 * Loads a file whole into a string and tells a path that isn't there, for which `error` keeps its
 * old value, from every other failure, which fills it.
 */
#include "platform/core/FileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace ct {

FileRead readRegularFile(const std::string& path, std::string& text, std::string& error) {
    text.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return FileRead::Missing;
        error = path + ": " + std::strerror(errno);
        return FileRead::Refused;
    }
    struct stat st {};
    // The check asks the open descriptor rather than the path, so what was checked is what gets
    // read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        error = path + ": not a regular file";
        return FileRead::Refused;
    }
    // A hint only: the loop reads until `read` returns 0, so a file that has grown still arrives
    // whole.
    text.reserve(size_t(st.st_size));
    char block[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, block, sizeof block);
        if (n > 0) {
            text.append(block, size_t(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = path + ": " + std::strerror(errno);
            ::close(fd);
            text.clear();
            return FileRead::Refused;
        }
        break;
    }
    ::close(fd);
    return FileRead::Ok;
}

}  // namespace ct
