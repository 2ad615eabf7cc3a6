#include "platform/core/App.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>

#include "platform/log/Log.h"

extern char** environ;

namespace ct {

bool App::allowedUrl(const std::string& url) {
    for (const char* scheme : {"http://", "https://", "market://"})
        if (url.rfind(scheme, 0) == 0 && url.size() > std::string(scheme).size()) {
            // Control characters never belong in an address we hand to the opener.
            for (unsigned char ch : url)
                if (ch < 0x20 || ch == 0x7f) return false;
            return true;
        }
    return false;
}

namespace {

// An address in an error line, cut so a huge one cannot flood the log.
std::string shown(const std::string& url) {
    constexpr size_t kMax = 120;
    return url.size() <= kMax
               ? url
               : url.substr(0, kMax) + "... (" + std::to_string(url.size()) + " bytes)";
}

}  // namespace

bool App::openURL(const std::string& url) {
    if (!allowedUrl(url)) {
        if (log_)
            log_->error("openURL: refused '" + shown(url) +
                        "' (only http, https and market addresses open)");
        return false;
    }
    if (!headless_) {
        reapOpeners();
        // The opener gets the address as one argument; no shell ever sees it.
        pid_t pid = 0;
        char* argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(url.c_str()), nullptr};
        if (const int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
            rc != 0) {
            if (log_)
                log_->error("openURL: cannot open '" + shown(url) + "': " + std::strerror(rc));
            return false;
        }
        openers_.push_back(pid);
    }
    // Only what was really handed to the opener (or would be, in a headless run) is listed.
    opened_.push_back(url);
    return true;
}

void App::reapOpeners() {
    // Openers finish on their own; collect them so none lingers as a zombie.
    std::erase_if(openers_, [](int pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

App::~App() { reapOpeners(); }

std::vector<std::string> App::openedSince(size_t& cursor) const {
    if (cursor > opened_.size()) cursor = opened_.size();
    std::vector<std::string> out(opened_.begin() + static_cast<long>(cursor), opened_.end());
    cursor = opened_.size();
    return out;
}

}  // namespace ct
