/*
 * Builds the scene objects for cars that drive round closed loops. ride() spreads a number of cars
 * along a loop's points, works out where each one stands and which way it faces, and has car()
 * assemble the object with its wheels, colliders, components and hidden ride mark. The components
 * refer to the car's own children by absolute path, so the path handed to car() has to match where
 * the caller finally hangs the object in the scene.
 */
#include "StreetTraffic.h"

#include <cmath>

#include <fmt/format.h>

#include "JsonNumbers.h"

namespace citygen {

namespace {

using Json = StreetTraffic::Json;

// `active` is written only when false, so ordinary objects carry no such member.
Json child(const std::string& name, glm::vec3 pos, Json components, glm::vec3 rot = {},
           bool active = true) {
    Json o{{"name", name}, {"position", vec(pos)}, {"rotation", vec(rot)}};
    if (!active) o["active"] = false;
    o["components"] = std::move(components);
    return o;
}

Json glow(glm::vec3 size, glm::vec3 offset) {
    return Json{{"type", "MeshShape"},
                {"primitive", "box"},
                {"size", vec(size)},
                {"offset", vec(offset)},
                {"color", vec({0.3f, 1.0f, 0.45f, 1})},
                {"emission", 1},
                {"castShadows", false}};
}

// A glowing frame on the road round the car and a turning token over its
// roof, hidden until the car stops for the hero.
Json rideMark() {
    // The bars are centred 1.35 m to each side and 2.55 m fore and aft, outside the 1.8 x 4.2 m
    // body collider. The cross bars are one bar thickness longer, 2.86 m, so they close the
    // corners. At kY the 0.06 m high bars span 0.03 to 0.09 m and stay clear of a road at height
    // 0.
    constexpr float kHalfW = 1.35f, kHalfL = 2.55f, kBar = 0.16f, kY = 0.06f;
    Json frame = Json::array({glow({2 * kHalfW + kBar, 0.06f, kBar}, {0, kY, kHalfL}),
                              glow({2 * kHalfW + kBar, 0.06f, kBar}, {0, kY, -kHalfL}),
                              glow({kBar, 0.06f, 2 * kHalfL}, {kHalfW, kY, 0}),
                              glow({kBar, 0.06f, 2 * kHalfL}, {-kHalfW, kY, 0})});
    Json o = child("RideMark", {0, 0, 0}, std::move(frame), {}, false);
    o["children"] =
        Json::array({child("Token", {0, 2.3f, 0},
                           Json::array({glow({0.45f, 0.45f, 0.45f}, {0, 0, 0})}), {45, 0, 45})});
    return o;
}

}  // namespace

// `pos` is on the ground plane, its y being world z. The car starts with CarController disabled
// and SplineFollower set to move, so the follower drives it along `loopPath` from the start.
Json StreetTraffic::car(const std::string& path, const std::string& name, glm::vec2 pos, float yaw,
                        const std::string& loopPath, float speed, glm::vec4 color) {
    static const char* kWheels[] = {"FL", "FR", "RL", "RR"};
    static const glm::vec3 kWheelAt[] = {
        {-0.8f, 0.3f, 1.3f}, {0.8f, 0.3f, 1.3f}, {-0.8f, 0.3f, -1.3f}, {0.8f, 0.3f, -1.3f}};
    Json wheels = Json::array(), children = Json::array();
    for (int k = 0; k < 4; ++k) {
        // The same name goes into the CarController's wheel list and onto the child below; if they
        // differ, the listed path leads to no wheel.
        wheels.push_back(path + "/" + kWheels[k]);
        children.push_back(child(kWheels[k], kWheelAt[k],
                                 Json::array({Json{{"type", "AutoMover"},
                                                   {"rotationSpeed", Json::array({540, 0, 0})}}})));
    }
    // RideOffer's `mark` below names this child by path, so its name and place directly under the
    // car must stay as they are.
    children.push_back(rideMark());
    // While traffic, the volume reaches over the kerb (RideOffer's kerbReach),
    // so a hero waiting on the pavement's edge stops the car in the near
    // lane; it reaches 3 m ahead of the nose.
    Json components = Json::array(
        {Json{{"type", "Rigidbody"}, {"mass", 1200}, {"isKinematic", true}},
         Json{{"type", "MeshShape"}, {"model", "car"}, {"color", vec(color)}},
         Json{{"type", "BoxCollider"},
              {"size", Json::array({1.8, 0.6, 4.2})},
              {"center", Json::array({0, 0.6, 0})}},
         Json{{"type", "BoxCollider"},
              {"isTrigger", true},
              {"size", Json::array({5, 3, 9})},
              {"center", Json::array({0, 1.65, 0.5})}},
         Json{{"type", "CarController"}, {"enabled", false}, {"wheels", wheels}},
         Json{{"type", "SplineFollower"},
              {"speed", num(speed)},
              {"moveOnStart", true},
              {"path", loopPath}},
         Json{{"type", "StraightTraffic"}}, Json{{"type", "Traffic"}, {"gpm", "/GamePlayManager"}},
         Json{{"type", "RideOffer"}, {"mark", path + "/RideMark"}, {"kerbReach", 3.7}}});
    Json o{{"name", name},
           {"tag", "Traffic"},
           {"position", vec({pos.x, 0, pos.y})},
           {"rotation", vec({0, yaw, 0})}};
    o["components"] = std::move(components);
    o["children"] = std::move(children);
    return o;
}

// Appends to `cars` and advances `next`, which the caller keeps from loop to loop so that names in
// one group don't repeat. A loop of fewer than two points, or a count of zero or less, adds
// nothing.
void StreetTraffic::ride(const std::vector<glm::vec2>& loop, const std::string& loopPath, int count,
                         float speed, const std::string& group, int& next, Json& cars) {
    static const glm::vec4 kPaints[] = {{0.75f, 0.2f, 0.15f, 1}, {0.2f, 0.45f, 0.75f, 1},
                                        {0.9f, 0.9f, 0.88f, 1},  {0.15f, 0.15f, 0.17f, 1},
                                        {0.85f, 0.6f, 0.15f, 1}, {0.35f, 0.55f, 0.35f, 1},
                                        {0.55f, 0.55f, 0.6f, 1}};
    if (loop.size() < 2 || count <= 0) return;
    // The length includes the side from the last point back to the first, as the loop is closed.
    float length = 0.0f;
    for (size_t i = 0; i < loop.size(); ++i)
        length += glm::length(loop[(i + 1) % loop.size()] - loop[i]);
    for (int k = 0; k < count; ++k) {
        // Evenly along the loop, half a gap in from its first point.
        float d = (float(k) + 0.5f) * length / float(count);
        for (size_t i = 0; i < loop.size(); ++i) {
            const glm::vec2 a = loop[i], b = loop[(i + 1) % loop.size()];
            const float seg = glm::length(b - a);
            // Walks the sides until d falls within one. On a square of 100 m sides with four cars,
            // the second has d = 150: the first side takes 100 and the car stands 50 m along the
            // second. A repeated point makes a side of length zero, which is skipped here before
            // the division by `seg`, since d stays above zero.
            if (d > seg) {
                d -= seg;
                continue;
            }
            const glm::vec2 dir = (b - a) / seg;
            const float yaw = glm::degrees(std::atan2(dir.x, dir.y));
            // `next` has already moved on when the paint is picked below: Car01 takes paint 2. The
            // 7 there is the size of kPaints and must change with it.
            const std::string name = fmt::format("Car{:02}", next++);
            cars.push_back(car(group + "/" + name, name, a + dir * d, yaw < 0 ? yaw + 360 : yaw,
                               loopPath, speed, kPaints[next % 7]));
            break;
        }
    }
}

}  // namespace citygen
