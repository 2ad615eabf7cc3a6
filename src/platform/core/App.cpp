#include "platform/core/App.h"

#include <spawn.h>
#include <sys/wait.h>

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

bool App::openURL(const std::string& url) {
    if (!allowedUrl(url)) return false;
    opened_.push_back(url);
    if (headless_) return true;
    reapOpeners();
    // The opener gets the address as one argument; no shell ever sees it.
    pid_t pid = 0;
    char* argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(url.c_str()), nullptr};
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) return false;
    openers_.push_back(pid);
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
