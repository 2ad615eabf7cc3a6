/*
 * Runs a private X server as a child process and points DISPLAY at it while the object lives. The
 * constructor forks; the child becomes Xvfb and writes its display number into a pipe that the
 * parent reads. A step that fails leaves its reason in failure_ and DISPLAY as it was. The
 * destructor stops the child and puts the old DISPLAY back.
 */
#include "support/XvfbServer.h"

#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

#include <cstdlib>
#include <filesystem>

namespace ct::test {

namespace {
constexpr const char* kXvfb = "/usr/bin/Xvfb";
}

bool XvfbServer::installed() { return ::access(kXvfb, X_OK) == 0; }

XvfbServer::XvfbServer() {
    if (const char* d = std::getenv("DISPLAY")) {
        hadDisplay_ = true;
        oldDisplay_ = d;
    }
    if (!installed()) {
        failure_ = "Xvfb is not installed";
        return;
    }
    int fds[2];
    if (::pipe(fds) != 0) {
        failure_ = "no pipe for Xvfb";
        return;
    }
    pid_ = ::fork();
    if (pid_ == 0) {
        // A test run that is killed takes its server with it.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        ::close(fds[0]);
        const std::string fd = std::to_string(fds[1]);
        // -displayfd lets the server pick a free display and tell us which.
        ::execl(kXvfb, kXvfb, "-displayfd", fd.c_str(), "-screen", "0", "1280x720x24", "-nolisten",
                "tcp", "-noreset", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    if (pid_ < 0) {
        ::close(fds[0]);
        failure_ = "cannot start Xvfb";
        return;
    }
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    // Waits up to ten seconds for each byte. With the parent's write end closed, a server that
    // exits early shows up as end of file and ends the loop.
    while (::poll(&p, 1, 10000) > 0) {
        char c;
        if (::read(fds[0], &c, 1) != 1 || c == '\n') break;
        number += c;
    }
    ::close(fds[0]);
    if (number.empty()) {
        failure_ = "Xvfb did not report a display";
        return;
    }
    display_ = ":" + number;
    ::setenv("DISPLAY", display_.c_str(), 1);
}

XvfbServer::~XvfbServer() {
    // Also true when the server started but reported no display, so that child is stopped and
    // reaped as well.
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    if (hadDisplay_)
        ::setenv("DISPLAY", oldDisplay_.c_str(), 1);
    else
        ::unsetenv("DISPLAY");
}

}  // namespace ct::test
