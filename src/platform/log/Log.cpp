/*
 * Stores each message as one line, with its level, in the order it came, and echoes it to stderr
 * while echo is on. since() lets a reader pick up only new lines by keeping a count of those seen.
 */
#include "platform/log/Log.h"

#include <cstdio>

namespace ct {

namespace {

// A message from a library may hold line breaks; a log line is always one line.
std::string oneLine(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    bool brk = false;
    for (char c : text) {
        if (c == '\n' || c == '\r') {
            brk = true;
            continue;
        }
        // A run of breaks becomes one mark, written only between text: "a\r\nb\n" gives "a | b".
        if (brk && !out.empty()) out += " | ";
        brk = false;
        out += c;
    }
    return out;
}

}  // namespace

void Log::debug(std::string text) {
    text = oneLine(text);
    if (echo_) std::fprintf(stderr, "%s\n", text.c_str());
    lines_.push_back({LogLine::Level::Debug, std::move(text)});
}

void Log::error(std::string text) {
    text = oneLine(text);
    if (echo_) std::fprintf(stderr, "error: %s\n", text.c_str());
    lines_.push_back({LogLine::Level::Error, std::move(text)});
}

std::vector<LogLine> Log::since(size_t& cursor) const {
    // After clear() an old cursor can lie past the end, and begin() plus it would be out of range.
    if (cursor > lines_.size()) cursor = lines_.size();
    std::vector<LogLine> out(lines_.begin() + static_cast<long>(cursor), lines_.end());
    cursor = lines_.size();
    return out;
}

bool Log::contains(const std::string& text) const {
    for (auto& l : lines_)
        if (l.text.find(text) != std::string::npos) return true;
    return false;
}

size_t Log::errorCount() const {
    size_t n = 0;
    for (auto& l : lines_) n += l.level == LogLine::Level::Error;
    return n;
}

}  // namespace ct
