#pragma once
#include <cmath>
#include <cstdint>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

namespace citygen {

// Two decimals keep the file readable; whole numbers are written as such.
inline nlohmann::ordered_json num(double v) {
    const double r = std::round(v * 100.0) / 100.0;
    if (r == std::floor(r) && std::fabs(r) < 1e9) return nlohmann::ordered_json(int64_t(r));
    return nlohmann::ordered_json(r);
}
inline nlohmann::ordered_json vec(glm::vec3 v) {
    return nlohmann::ordered_json::array({num(v.x), num(v.y), num(v.z)});
}
inline nlohmann::ordered_json vec(glm::vec4 v) {
    return nlohmann::ordered_json::array({num(v.x), num(v.y), num(v.z), num(v.w)});
}

}  // namespace citygen
