#pragma once
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <variant>
#include <vector>

namespace ct {

// Run-wide globals the game exposes to the console by pointer, so `get` and
// `set global.NAME` reach the very variable the scripts use.
class Globals {
public:
    void add(const std::string& name, int* v) { vars_[name] = v; }
    void add(const std::string& name, bool* v) { vars_[name] = v; }
    void add(const std::string& name, float* v) { vars_[name] = v; }
    void remove(const std::string& name) { vars_.erase(name); }
    // `set` refuses an int global outside lo..hi (a level number that the game has no level for).
    void setRange(const std::string& name, int lo, int hi) {
        ranges_[name] = [lo, hi] { return std::pair<int, int>(lo, hi); };
    }
    // Ends known only when asked (the levels of the scene the game has).
    void setRange(const std::string& name, std::function<std::pair<int, int>()> range) {
        ranges_[name] = std::move(range);
    }
    bool has(const std::string& name) const { return vars_.count(name) != 0; }
    std::vector<std::string> names() const;

    // Both throw ConsoleError for an unknown name or a value of the wrong type.
    nlohmann::json get(const std::string& name) const;
    void set(const std::string& name, const nlohmann::json& value);

private:
    std::map<std::string, std::variant<int*, bool*, float*>> vars_;
    std::map<std::string, std::function<std::pair<int, int>()>> ranges_;
};

// The one registry of the process.
Globals& globals();

}  // namespace ct
