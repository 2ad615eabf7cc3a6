/*
 * Turns text such as "2" or "1-3" into a checked pair of levels, or into an error message and no
 * value.
 */
#include "app/autoplay/LevelRange.h"

#include <cctype>

namespace ct {

namespace {
bool number(const std::string& s, int& out) {
    // At most two digits keeps std::stoi from overflowing; an empty half, as in "3-", fails here
    // too.
    if (s.empty() || s.size() > 2) return false;
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    out = std::stoi(s);
    return true;
}
}  // namespace

std::optional<LevelRange> LevelRange::parse(const std::string& text, std::string& error, int last) {
    LevelRange r;
    const size_t dash = text.find('-');
    // Splitting at the first dash makes "1-2-3" fail, since "2-3" holds a non-digit.
    const bool ok = dash == std::string::npos ? number(text, r.first) && number(text, r.last)
                                              : number(text.substr(0, dash), r.first) &&
                                                    number(text.substr(dash + 1), r.last);
    if (!ok || r.first < 1 || r.last > last || r.first > r.last) {
        error = "'" + text + "' is not a level or a range of levels from 1 to " +
                std::to_string(last) + " (for example 1-3)";
        return std::nullopt;
    }
    return r;
}

}  // namespace ct
