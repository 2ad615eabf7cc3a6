#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "Rng.h"
#include "platform/nav/NavGeometry.h"

namespace citygen {

using Json = nlohmann::ordered_json;

// Where an object that other parts of the game own belongs in the city.
struct Placement {
    std::string path;      // "/Mission/VinniePoint"
    std::string district;  // for the report
    glm::vec3 position{0.0f};
    std::optional<glm::vec3> rotation;  // euler degrees; none keeps the object's own
};

// A car of the traffic that is to drive one of the city's loops: put on the
// loop's point `point`, facing the next one, with its path follower on it.
struct LoopRider {
    std::string car;  // "/Traffic/Car1"
    int loop = 1;     // /City/TrafficLoops/LoopN
    int point = 0;
};

// The generated city: the "/City" object tree, the solid boxes the navigation
// mesh is baked from (the same boxes as the colliders in the tree), and where
// the mission's objects go.
struct City {
    Json root;
    ct::NavGeometry nav;
    std::vector<Placement> placements;
    std::vector<LoopRider> riders;
    int buildings = 0;
    int loops = 0;
};

// Lays out about 1 km x 1 km of streets on a 100 m grid: blocks of
// buildings per district, parks, the contacts' places, the garages, traffic
// loops, spawn nodes. Same seed, same city.
class CityGenerator {
public:
    static constexpr uint64_t kSeed = 0xC40A77071ull;
    static constexpr float kHalf = 500.0f;     // the city spans -kHalf..kHalf
    static constexpr float kSpacing = 100.0f;  // street centre lines
    static constexpr float kRoadHalf = 6.0f;
    static constexpr float kWalk = 3.0f;  // pavement width
    static constexpr float kLane = 3.0f;  // lane centre from the street centre
    static constexpr int kBlocks = 10;    // per side

    explicit CityGenerator(uint64_t seed = kSeed) : rng_(seed) {}
    City generate();

    // Centre of block (i, j), i along x, j along z.
    static glm::vec2 blockCentre(int i, int j);
    static std::string districtOf(int i, int j);

private:
    struct Rect {  // x0..x1, z0..z1 in world metres
        float x0, z0, x1, z1;
        bool overlaps(const Rect& o) const {
            return x0 < o.x1 && o.x0 < x1 && z0 < o.z1 && o.z0 < z1;
        }
    };
    // A frame to place children in: world position and yaw of their parent.
    struct Frame {
        glm::vec3 pos{0.0f};
        float yaw = 0.0f;
    };

    Json ground();
    Json roads();
    Json districts();
    Json block(int i, int j);
    // Appends a building for each lot of the block left free by `reserved`.
    void fillLots(int i, int j, int lotsPerSide, float minH, float maxH,
                  const std::vector<Rect>& reserved, Json& children, const std::string& prefix);
    Json park(int i, int j, const std::string& name);
    Json roodesPlace(int i, int j);
    Json roodesStation(int i, int j);
    Json gangHq(int i, int j);
    Json centerMall(int i, int j);
    Json japanTownCourt(int i, int j);
    Json robertsPlace(int i, int j);
    Json alphonsesPlace(int i, int j);
    Json gunStore(int i, int j);
    Json garages();
    Json cash();
    Json trafficLoops();
    Json streetTraffic();  // the cars of the loops trafficLoops() gave some
    Json spawnNodes();
    Json navigation();
    void placements();

    // Objects: a solid box (mesh + collider, and into the nav geometry).
    Json building(const std::string& name, glm::vec2 centre, glm::vec3 size, glm::vec4 color);
    Json solid(const std::string& name, const Frame& parent, glm::vec3 local, glm::vec3 size,
               glm::vec4 color, float yaw = 0.0f, bool shadows = true,
               const std::string& pattern = "");
    Json tree(const std::string& name, glm::vec3 pos);
    void addNavBox(const Frame& parent, glm::vec3 local, glm::vec3 size, float yaw);
    glm::vec4 facade(const std::string& district);

    struct LoopCars {
        std::vector<glm::vec2> line;  // the loop's points
        int loop = 0;
        int cars = 0;
    };
    Rng rng_;
    City city_;
    std::vector<LoopCars> riders_;
};

}  // namespace citygen
