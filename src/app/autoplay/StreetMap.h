#pragma once
#include <vector>

#include <glm/glm.hpp>

namespace ct {

// The streets as the minimap draws them (the road strips of the scene),
// and drives over them: a route from one point to another along the street
// centre lines, moved over to the right-hand lane.
class StreetMap {
public:
    // Reads the road strips of the running scene.
    void read();
    bool empty() const { return streets_.empty(); }
    // Points to drive through from `from` to `to`, both ends included; the
    // legs between a street and an end off the street are straight.
    std::vector<glm::vec2> route(glm::vec2 from, glm::vec2 to, float laneOffset = 3.0f) const;

private:
    struct Street {
        glm::vec2 a, b;  // centre line
    };
    struct Node {
        glm::vec2 p;
        std::vector<std::pair<int, float>> links;
    };
    // Nearest point of any street to `p`: street index and the point.
    int nearest(glm::vec2 p, glm::vec2& at) const;
    std::vector<Street> streets_;
};

}  // namespace ct
