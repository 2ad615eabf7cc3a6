#pragma once
#include <string>

#include <glm/glm.hpp>

namespace ct::test {

// Scene-file text for the blast tests: the hub officers need (its frame
// checks off) with the arrow they point and a hero far away.
inline std::string hubJson(float heroZ) {
    return R"({"name": "Hub", "components": [{"type": "GamePlayManager", "enabled": false, "player": "/Hero",
              "copDeathSound": "/Hub", "arrow": ["/Arrow"]}, {"type": "AudioSource", "playOnAwake": false}]},
            {"name": "Arrow", "components": [{"type": "MyLookAt"}]},
            {"name": "Hero", "tag": "Player", "position": [0, 0, )" +
           std::to_string(heroZ) + "]}";
}

// An officer at `at` with 100 health: a trigger volume and a kinematic body
// on the tagged root, a solid part `bodyY` above it, his gun; `more` adds
// components to the root.
inline std::string officerJson(const std::string& n, glm::vec3 at, const std::string& tag = "Enemy",
                               float bodyY = 0.9f, const std::string& more = "") {
    const std::string p = "/" + n;
    const std::string y = std::to_string(bodyY);
    return R"({"name": ")" + n + R"(", "tag": ")" + tag + R"(", "position": [)" +
           std::to_string(at.x) + "," + std::to_string(at.y) + "," + std::to_string(at.z) +
           R"(], "components": [
              {"type": "CapsuleCollider", "isTrigger": true, "radius": 0.45, "height": 1.9, "center": [0, )" +
           y +
           R"(, 0]},
              {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
              {"type": "Animator"}, {"type": "NavMeshAgent"},
              {"type": "EnemyAI", "muzzleFire": ")" +
           p + R"(/Gun", "stopDistance": 1, "currentHealth": 100,
               "rightIK": ")" +
           p + R"(/Gun", "leftIK": ")" + p + R"(/Gun"})" + more + R"(],
             "children": [
               {"name": "Body", "components": [{"type": "CapsuleCollider", "radius": 0.35, "height": 1.8,
                 "center": [0, )" +
           y + R"(, 0]}]},
               {"name": "Gun", "components": [
                 {"type": "MuzzleFire", "gunEnd": ")" +
           p + R"(/Gun", "fpsCam": ")" + p + R"(/Gun",
                  "laserLine": ")" +
           p + R"(/Gun", "gunAudio": ")" + p + R"(/Gun"},
                 {"type": "LineRenderer", "enabled": false},
                 {"type": "AudioSource", "playOnAwake": false}]}]})";
}

}  // namespace ct::test
