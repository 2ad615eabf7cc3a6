#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace ct {

// Splits a console line into words and reads words as values. A word is a run
// of non-blank characters, a "quoted string" (JSON escapes), or a bracketed
// JSON array or object, which may hold blanks.
class CommandLine {
public:
    // Throws ConsoleError for an unterminated quote or bracket.
    static std::vector<std::string> split(const std::string& line);
    // Numbers, true/false, null, "quoted strings", arrays and objects as JSON;
    // any other word is a string. Throws ConsoleError for broken JSON.
    static nlohmann::json value(const std::string& word);
    // A JSON value as one output line: invalid UTF-8 is replaced, never thrown.
    static std::string dump(const nlohmann::json& j);
    // Whole numbers become integers and floats print at float precision, so
    // a float field holding 0.9 reads back as 0.9.
    static nlohmann::json tidy(const nlohmann::json& j);
};

}  // namespace ct
