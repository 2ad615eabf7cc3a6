#pragma once
#include <optional>
#include <string>

namespace ct {

// The levels an autoplay run plays: "2" or "1-3", each from 1 to the last
// level the level file defines.
struct LevelRange {
    int first = 1;
    int last = 1;

    // Nothing, with `error` set, when the text is not such a range.
    static std::optional<LevelRange> parse(const std::string& text, std::string& error, int last);
};

}  // namespace ct
