/*
 * Reads and writes registered variables by name, as JSON, through the pointers the registry holds.
 * A write checks the value against the pointer's type before it stores anything, so a refused
 * value leaves the variable as it was. Only pointers are kept, so a variable must outlive its
 * entry.
 */
#include "platform/console/Globals.h"

#include <cmath>
#include <limits>

#include "platform/console/ConsoleError.h"
#include "platform/core/Reflection.h"

namespace ct {

Globals& globals() {
    static Globals registry;
    return registry;
}

std::vector<std::string> Globals::names() const {
    std::vector<std::string> out;
    for (auto& [n, _] : vars_) out.push_back(n);
    return out;
}

nlohmann::json Globals::get(const std::string& name) const {
    auto it = vars_.find(name);
    if (it == vars_.end()) throw ConsoleError("no global named '" + name + "'");
    return std::visit([](auto* p) { return nlohmann::json(*p); }, it->second);
}

void Globals::set(const std::string& name, const nlohmann::json& value) {
    auto it = vars_.find(name);
    if (it == vars_.end()) throw ConsoleError("no global named '" + name + "'");
    const std::string what = "global." + name;
    if (auto* ip = std::get_if<int*>(&it->second)) {
        // A whole number in float form passes, so 3.0 stores 3 while 2.5 throws. The limits are
        // tested before the cast, because converting an out-of-range double to int is undefined.
        double d = value.is_number() ? value.get<double>() : 0.5;
        if (!value.is_number() || std::floor(d) != d || d < std::numeric_limits<int>::min() ||
            d > std::numeric_limits<int>::max())
            throw ConsoleError(what + " expects an integer, got " + jsonKind(value));
        if (auto r = ranges_.find(name); r != ranges_.end()) {
            // Both ends are allowed and are asked for at each write: with 1 to 5, 5 is stored and
            // 6 throws.
            const auto [lo, hi] = r->second();
            if (d < lo || d > hi)
                throw ConsoleError(what + " expects an integer from " + std::to_string(lo) +
                                   " to " + std::to_string(hi) + ", got " + value.dump());
        }
        **ip = static_cast<int>(d);
    } else if (auto* bp = std::get_if<bool*>(&it->second)) {
        if (!value.is_boolean())
            throw ConsoleError(what + " expects true or false, got " + jsonKind(value));
        **bp = value.get<bool>();
    } else if (auto* fp = std::get_if<float*>(&it->second)) {
        // The size check keeps the narrowing to float in range: 1e39 is a finite double but is
        // refused.
        if (!value.is_number() || !std::isfinite(value.get<double>()) ||
            std::fabs(value.get<double>()) > std::numeric_limits<float>::max())
            throw ConsoleError(what + " expects a number, got " + jsonKind(value));
        **fp = value.get<float>();
    }
}

}  // namespace ct
