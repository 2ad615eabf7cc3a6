#include "platform/prefs/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace ct {

namespace {

long readHolder(int fd) {
    char buf[32] = {};
    const ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
    if (n <= 0) return 0;
    char* end = nullptr;
    const long pid = std::strtol(buf, &end, 10);
    return end != buf && pid > 0 ? pid : 0;
}

}  // namespace

FolderLock::FolderLock(const std::string& dir) {
    // Folders made here are synced into the folder above, or a power cut could take the data
    // folder and all that is saved in it away again.
    std::vector<std::filesystem::path> made;
    for (std::filesystem::path d = dir; !d.empty() && !std::filesystem::exists(d);
         d = d.parent_path()) {
        made.push_back(d);
        if (d == d.parent_path()) break;
    }
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (!ec)
        for (const auto& d : made) {
            const std::filesystem::path above = d.has_parent_path() ? d.parent_path() : ".";
            const int fd = ::open(above.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (fd >= 0) {
                ::fsync(fd);
                ::close(fd);
            }
        }
    const std::string path = (std::filesystem::path(dir) / kFileName).string();
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // A lock file we may not write to still locks.
    if (fd_ < 0) fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) {
        error_ = "cannot open '" + path + "': " + std::strerror(errno);
        return;
    }
    // flock, not fcntl: SQLite's own fcntl locks on the store live beside it untouched, and a
    // second open in this same process is refused too.
    int rc;
    while ((rc = ::flock(fd_, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (rc != 0) {
        const int err = errno;
        if (err == EWOULDBLOCK) {
            state_ = State::Taken;
            holder_ = readHolder(fd_);
        } else {
            error_ = "cannot lock '" + path + "': " + std::strerror(err);
        }
        ::close(fd_);
        fd_ = -1;
        return;
    }
    state_ = State::Held;
    // Only for the other copy's message; the lock itself is what counts.
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd_, 0) == 0) {
        [[maybe_unused]] ssize_t n = ::pwrite(fd_, pid.data(), pid.size(), 0);
    }
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace ct
