#pragma once
#include <string>
#include <vector>

namespace ct {

struct LogLine {
    enum class Level { Debug, Error };
    Level level;
    std::string text;
};

// Debug and error lines: to stderr and kept in memory for tests and the console.
class Log {
public:
    void debug(std::string text);
    void error(std::string text);
    const std::vector<LogLine>& lines() const { return lines_; }
    // Lines after `cursor`, moving the cursor to the end.
    std::vector<LogLine> since(size_t& cursor) const;
    bool contains(const std::string& text) const;
    size_t errorCount() const;
    void setEcho(bool on) { echo_ = on; }
    void clear() { lines_.clear(); }

private:
    std::vector<LogLine> lines_;
    bool echo_ = true;
};

}  // namespace ct
