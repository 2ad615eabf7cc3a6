/*
 * Cuts a console line into words, reads words as JSON values and writes JSON back as text. split
 * finds only where a word ends and leaves its quotes and brackets in place, so value can still
 * tell the quoted "5" from the number 5. tidy gives numbers one form, so they print short and
 * compare equal.
 */
#include "platform/console/CommandLine.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "platform/console/ConsoleError.h"
#include "platform/core/JsonDepth.h"

namespace ct {

namespace {
bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Index just past the quoted string that starts at `i`, or npos.
size_t skipQuoted(const std::string& s, size_t i) {
    for (++i; i < s.size(); ++i) {
        if (s[i] == '\\') {
            // Skips the escaped character, so \" does not close the string. A backslash at the
            // very end moves i past the size and the result is npos.
            ++i;
        } else if (s[i] == '"') {
            return i + 1;
        }
    }
    return std::string::npos;
}
}  // namespace

std::vector<std::string> CommandLine::split(const std::string& line) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        if (blank(line[i])) {
            ++i;
            continue;
        }
        size_t start = i;
        if (line[i] == '"') {
            // The word ends right at the closing quote, even with no blank after it: "a"b makes
            // two words.
            i = skipQuoted(line, i);
            if (i == std::string::npos) throw ConsoleError("unterminated quoted string");
        } else if (line[i] == '[' || line[i] == '{') {
            // Both bracket kinds share one counter, so "[}" passes as a word here and fails later
            // in value. Quoted parts are skipped whole, so a bracket inside a string does not
            // count.
            int depth = 0;
            while (i < line.size()) {
                char c = line[i];
                if (c == '"') {
                    i = skipQuoted(line, i);
                    if (i == std::string::npos) throw ConsoleError("unterminated quoted string");
                    continue;
                }
                if (c == '[' || c == '{') ++depth;
                if (c == ']' || c == '}') --depth;
                ++i;
                if (depth == 0) break;
            }
            if (depth != 0)
                throw ConsoleError("unterminated bracket in '" + line.substr(start) + "'");
        } else {
            while (i < line.size() && !blank(line[i])) ++i;
        }
        words.push_back(line.substr(start, i - start));
    }
    return words;
}

nlohmann::json CommandLine::value(const std::string& word) {
    if (word.empty()) return "";
    const char c = word[0];
    const bool jsonish = c == '"' || c == '[' || c == '{' || c == '-' || (c >= '0' && c <= '9') ||
                         word == "true" || word == "false" || word == "null";
    if (!jsonish) return word;
    // The last argument turns exceptions off; bad input comes back as a discarded value.
    nlohmann::json j = nlohmann::json::parse(word, nullptr, false);
    if (j.is_discarded()) {
        // "-x" or "3rd" are plain words; broken quotes and brackets are mistakes.
        if (c == '"' || c == '[' || c == '{')
            throw ConsoleError("'" + word + "' is not a valid value");
        return word;
    }
    if (j.is_number_float() && !std::isfinite(j.get<double>()))
        throw ConsoleError("'" + word + "' is out of range");
    if (jsonDeeperThan(j))
        throw ConsoleError("a value is nested deeper than " + std::to_string(kMaxJsonDepth) +
                           " levels");
    return j;
}

std::string CommandLine::dump(const nlohmann::json& j) {
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

nlohmann::json CommandLine::tidy(const nlohmann::json& j) {
    if (j.is_number_float()) {
        double d = j.get<double>();
        if (!std::isfinite(d)) return nullptr;
        // Below 9.0e15, which is under 2^53, a whole double converts to int64_t exactly. 3.0
        // becomes 3.
        if (std::floor(d) == d && std::fabs(d) < 9.0e15) return static_cast<int64_t>(d);
        float f = static_cast<float>(d);
        // True when the double came from a float. 0.9f widens to 0.8999999761581421, prints as
        // "0.9" and is read back as the double 0.9. A double that a float cannot hold is returned
        // as it is.
        if (static_cast<double>(f) == d) {
            // Shortest text that reads back as the same float.
            char buf[32];
            auto r = std::to_chars(buf, buf + sizeof buf, f);
            return std::strtod(std::string(buf, r.ptr).c_str(), nullptr);
        }
        return d;
    }
    if (j.is_array()) {
        nlohmann::json out = nlohmann::json::array();
        for (auto& e : j) out.push_back(tidy(e));
        return out;
    }
    if (j.is_object()) {
        nlohmann::json out = nlohmann::json::object();
        for (auto& [k, v] : j.items()) out[k] = tidy(v);
        return out;
    }
    return j;
}

}  // namespace ct
