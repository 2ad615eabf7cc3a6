#pragma once
#include <optional>
#include <string>

namespace ct {

// The levels an autoplay run plays: "2" or "1-3", each from 1 to 10 (the
// story's nine and the free roam, where the bot does the truck job).
struct LevelRange {
    int first = 1;
    int last = 1;

    // Nothing, with `error` set, when the text is not such a range.
    static std::optional<LevelRange> parse(const std::string& text, std::string& error);
};

}  // namespace ct
