/*
 * Merges a generated city into an existing scene document, in place. apply() first puts the city's
 * root among the scene's root objects, then moves the placed objects, then sets the riders on
 * their loops. The order matters, because a rider's loop is looked up by path in the document and
 * so the city has to be there already. Both kinds of move use find(), whose parent offset turns a
 * world position into a local one. What can't be placed adds a line to the returned list, and the
 * rest still goes ahead.
 */
#include "ScenePatch.h"

#include <cmath>
#include <sstream>

namespace citygen {

namespace {

// A missing key, a non-array or a wrong length reads as zero, so an object without a position
// counts as sitting at its parent's origin.
glm::vec3 readVec(const Json& o, const char* key) {
    if (!o.contains(key) || !o[key].is_array() || o[key].size() != 3) return glm::vec3(0.0f);
    return {o[key][0].get<float>(), o[key][1].get<float>(), o[key][2].get<float>()};
}

// Rounds to hundredths and writes whole results as integers: 12.346 gives 12.35, 50.0 gives 50,
// and -0.001 gives 0 rather than -0.0.
Json number(float v) {
    const double r = std::round(double(v) * 100.0) / 100.0;
    if (r == std::floor(r)) return Json(int64_t(r));
    return Json(r);
}

}  // namespace

Json* ScenePatch::find(Json& doc, const std::string& path, glm::vec3* parentOffset,
                       bool* parentRotated) {
    if (path.empty() || path[0] != '/' || !doc.contains("objects")) return nullptr;
    std::vector<std::string> parts;
    std::stringstream ss(path.substr(1));
    for (std::string part; std::getline(ss, part, '/');) parts.push_back(part);
    Json* level = &doc["objects"];
    Json* found = nullptr;
    glm::vec3 offset(0.0f);
    bool rotated = false;
    for (size_t k = 0; k < parts.size(); ++k) {
        found = nullptr;
        if (!level->is_array()) return nullptr;
        // Among siblings of the same name the first one wins.
        for (auto& o : *level)
            if (o.value("name", "") == parts[k]) {
                found = &o;
                break;
            }
        if (!found) return nullptr;
        // Only parents add to the offset; the target's own position is left out, since apply()
        // overwrites it.
        if (k + 1 < parts.size()) {
            offset += readVec(*found, "position");
            // Scale is tested for presence first: readVec() turns a missing one into zero, which
            // would flag an unscaled parent as scaled.
            rotated = rotated || readVec(*found, "rotation") != glm::vec3(0.0f) ||
                      (found->contains("scale") && readVec(*found, "scale") != glm::vec3(1.0f));
            if (!found->contains("children")) return nullptr;
            level = &(*found)["children"];
        }
    }
    if (parentOffset) *parentOffset = offset;
    if (parentRotated) *parentRotated = rotated;
    return found;
}

std::vector<std::string> ScenePatch::apply(Json& doc, const City& city) {
    std::vector<std::string> problems;
    if (!doc.is_object()) doc = Json::object();
    if (!doc.contains("objects") || !doc["objects"].is_array()) doc["objects"] = Json::array();
    Json& roots = doc["objects"];
    const std::string name = city.root["name"];
    bool replaced = false;
    for (auto& o : roots)
        if (o.value("name", "") == name) {
            o = city.root;
            replaced = true;
            break;
        }
    if (!replaced) {
        auto at = roots.end();
        for (auto it = roots.begin(); it != roots.end(); ++it)
            if (it->value("name", "") == "HUD") {
                at = it;
                break;
            }
        // Without a HUD root, `at` is still end() and the city goes last.
        roots.insert(at, city.root);
    }
    for (const Placement& p : city.placements) {
        glm::vec3 offset(0.0f);
        bool rotated = false;
        Json* o = find(doc, p.path, &offset, &rotated);
        if (!o) {
            problems.push_back(p.path + ": not in the scene, left unplaced (" + p.district + ")");
            continue;
        }
        if (rotated) {
            problems.push_back(p.path + ": a parent is turned or scaled, left where it is");
            continue;
        }
        // With parents summing to (100, 0, 50), a world target of (130, 0, 20) is stored as (30,
        // 0, -30).
        const glm::vec3 local = p.position - offset;
        (*o)["position"] = Json::array({number(local.x), number(local.y), number(local.z)});
        if (p.rotation)
            (*o)["rotation"] =
                Json::array({number(p.rotation->x), number(p.rotation->y), number(p.rotation->z)});
    }
    for (const LoopRider& r : city.riders) {
        const std::string loopPath = "/" + name + "/TrafficLoops/Loop" + std::to_string(r.loop);
        Json* loop = find(doc, loopPath);
        glm::vec3 offset(0.0f);
        bool rotated = false;
        Json* car = find(doc, r.car, &offset, &rotated);
        if (!car || !loop || !loop->contains("children") || (*loop)["children"].size() < 2 ||
            rotated) {
            problems.push_back(r.car + ": not in the scene or no such loop, left on its own path");
            continue;
        }
        const Json& points = (*loop)["children"];
        const size_t k = size_t(r.point) % points.size();
        // The points' stored positions are used as world positions, which holds while the loop and
        // its parents sit unturned at the origin. The last point faces the first.
        const glm::vec3 a = readVec(points[k], "position"),
                        b = readVec(points[(k + 1) % points.size()], "position");
        const glm::vec3 local = a - offset;
        // Yaw 0 faces +z and 90 faces +x; a heading towards -x comes out as -90 and is written as
        // 270.
        const float yaw = glm::degrees(std::atan2(b.x - a.x, b.z - a.z));
        (*car)["position"] = Json::array({number(local.x), number(local.y), number(local.z)});
        (*car)["rotation"] = Json::array({0, number(yaw < 0 ? yaw + 360 : yaw), 0});
        bool follows = false;
        for (auto& c : (*car)["components"])
            if (c.value("type", "") == "SplineFollower") {
                c["path"] = loopPath;
                follows = true;
            }
        if (!follows) problems.push_back(r.car + ": has no path follower to put on " + loopPath);
    }
    return problems;
}

}  // namespace citygen
