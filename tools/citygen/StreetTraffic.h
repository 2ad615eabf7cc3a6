#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

namespace citygen {

// The cars that drive the city's loops of their own: `count` cars spread
// evenly along a closed loop of street points, each a traffic car the hero
// can stop and take, with the mark that shows when he can.
class StreetTraffic {
public:
    using Json = nlohmann::ordered_json;

    // Appends the loop's cars to `cars`, named "<prefix>NN" from `next`.
    static void ride(const std::vector<glm::vec2>& loop, const std::string& loopPath, int count,
                     float speed, const std::string& group, int& next, Json& cars);

    // One car at `pos` facing `yaw` degrees, on `loopPath`; `path` is its own
    // place in the scene, which its parts are named from.
    static Json car(const std::string& path, const std::string& name, glm::vec2 pos, float yaw,
                    const std::string& loopPath, float speed, glm::vec4 color);
};

}  // namespace citygen
