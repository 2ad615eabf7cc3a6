#pragma once
#include <string>

namespace ct {

// An exclusive lock on a data folder, held for as long as the object lives, so a second copy of
// the game on the same folder can tell and keep its hands off the saved progress. The kernel
// lets go of it when the process ends, however it ends.
class FolderLock {
public:
    enum class State {
        Held,         // ours until destroyed
        Taken,        // another process holds it
        Unavailable,  // no lock file could be opened (the folder cannot be made, a read-only disk)
    };

    explicit FolderLock(const std::string& dir);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    State state() const { return state_; }
    // Taken: the process id the holder wrote into the lock file, 0 when unknown.
    long holder() const { return holder_; }
    // Unavailable: why.
    const std::string& error() const { return error_; }

    static constexpr const char* kFileName = "croaktown.lock";

private:
    int fd_ = -1;
    State state_ = State::Unavailable;
    long holder_ = 0;
    std::string error_;
};

}  // namespace ct
