#pragma once
#include <sys/types.h>
#include <string>

namespace ct::test {

// A private X server for window tests: started on a free display number,
// DISPLAY pointed at it, and stopped (only this one) when it goes away.
class XvfbServer {
public:
    XvfbServer();
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    bool running() const { return pid_ > 0 && !display_.empty(); }
    const std::string& display() const { return display_; }
    const std::string& failure() const { return failure_; }

    static bool installed();

private:
    pid_t pid_ = -1;
    std::string display_;
    std::string failure_;
    std::string oldDisplay_;
    bool hadDisplay_ = false;
};

}  // namespace ct::test
