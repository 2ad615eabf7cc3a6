/*
 * Builds a whole city as one JSON scene tree and, alongside it, the boxes for the navigation mesh,
 * the positions of objects that belong to the surrounding scene, and the traffic riders.
 * generate() resets the shared city_ and runs the builders in a fixed order; the order matters
 * because random sizes and colours come from the single stream rng_, and because streetTraffic()
 * reads the riders_ that trafficLoops() fills. Block contents hang under groups at the origin, so
 * their JSON positions are also world positions. Parts of turned or shifted objects use a Frame
 * instead, which lets the navigation boxes be put in world space while the JSON stays relative to
 * its parent.
 */
#include "CityGenerator.h"

#include <cmath>

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

#include "JsonNumbers.h"
#include "StreetTraffic.h"

namespace citygen {

namespace {

// Keys are written only when they say something: an empty tag, an active object or null children
// leave their key out. Components are the exception, since a null there becomes an empty array and
// the key is present either way. An empty but non-null children array is still written.
Json object(const std::string& name, glm::vec3 pos, glm::vec3 rot, Json components = Json::array(),
            Json children = Json(), const std::string& tag = "", bool active = true) {
    Json o;
    o["name"] = name;
    o["position"] = vec(pos);
    o["rotation"] = vec(rot);
    if (!tag.empty()) o["tag"] = tag;
    if (!active) o["active"] = false;
    o["components"] = components.is_null() ? Json::array() : std::move(components);
    if (!children.is_null()) o["children"] = std::move(children);
    return o;
}
// With the default position the group adds no offset, so children can be given in world
// coordinates. Passing another pos shifts the drawn children but not the navigation boxes they
// have already registered.
Json group(const std::string& name, Json children, glm::vec3 pos = glm::vec3(0.0f)) {
    return object(name, pos, glm::vec3(0.0f), Json::array(), std::move(children));
}

// Builds a drawn shape with no collision of its own; a solid object needs a boxCollider beside it
// and a box in city_.nav as well. Offset, pattern, emission and castShadows are left out at their
// default values, and an emission of zero or less counts as none.
Json shape(const std::string& primitive, glm::vec3 size, glm::vec4 color,
           glm::vec3 offset = glm::vec3(0.0f), const std::string& pattern = "",
           float emission = 0.0f, bool shadows = true) {
    Json c;
    c["type"] = "MeshShape";
    c["primitive"] = primitive;
    c["size"] = vec(size);
    if (offset != glm::vec3(0.0f)) c["offset"] = vec(offset);
    c["color"] = vec(color);
    if (!pattern.empty()) c["pattern"] = pattern;
    if (emission > 0.0f) c["emission"] = num(emission);
    if (!shadows) c["castShadows"] = false;
    return c;
}
// Same component type as shape(), but it names a model instead of a primitive. A size of exactly
// one on each axis is left out.
Json model(const std::string& model, glm::vec4 color, glm::vec3 size = glm::vec3(1.0f)) {
    Json c;
    c["type"] = "MeshShape";
    c["model"] = model;
    if (size != glm::vec3(1.0f)) c["size"] = vec(size);
    c["color"] = vec(color);
    return c;
}
// The centre is measured from the owning object's origin, so a box that stands on the ground needs
// half its height as centre.y.
Json boxCollider(glm::vec3 size, glm::vec3 center, bool trigger = false) {
    Json c;
    c["type"] = "BoxCollider";
    if (trigger) c["isTrigger"] = true;
    c["center"] = vec(center);
    c["size"] = vec(size);
    return c;
}
constexpr glm::vec4 kAsphalt{0.22f, 0.22f, 0.24f, 1};
constexpr glm::vec4 kPavement{0.62f, 0.62f, 0.6f, 1};
constexpr glm::vec4 kGrass{0.36f, 0.55f, 0.3f, 1};
constexpr glm::vec4 kWhite{0.92f, 0.92f, 0.9f, 1};

// Interior of block (i, j) inside its pavement.
float lotMin(float centre) {
    // Goes from the block's centre out to its street line, then back over half the road and the
    // whole pavement. Blocks are square, so the same function serves x and z, and lotMax() is its
    // mirror image.
    return centre -
           (CityGenerator::kSpacing * 0.5f - CityGenerator::kRoadHalf - CityGenerator::kWalk);
}
float lotMax(float centre) {
    return centre +
           (CityGenerator::kSpacing * 0.5f - CityGenerator::kRoadHalf - CityGenerator::kWalk);
}

}  // namespace

glm::vec2 CityGenerator::blockCentre(int i, int j) {
    return {-kHalf + kSpacing * (float(i) + 0.5f), -kHalf + kSpacing * (float(j) + 0.5f)};
}

// The first matching test wins, so their order is part of the map. Block (8, 8) satisfies both the
// Hillside and the Northside test and becomes Hillside; (4, 8) is taken by Japan Town before
// Northside is asked. block() and facade() compare these exact strings, so a renamed district has
// to be renamed there too.
std::string CityGenerator::districtOf(int i, int j) {
    if (i >= 5 && i <= 7 && j >= 5 && j <= 7) return "Downtown";
    if (i >= 2 && i <= 4 && j >= 6 && j <= 8) return "Japan Town";
    if (i >= 3 && i <= 4 && j >= 3 && j <= 5) return "Center Mall";
    if (i >= 8 && j >= 7) return "Hillside";
    if (i >= 6 && j <= 4) return "Eastside";
    if (i <= 2 && j <= 3) return "Little Italy";
    if (j >= 8 || (i <= 1 && j >= 4)) return "Northside";
    return "Midtown";
}

// Takes one random pick per call whichever palette is used. The upper bounds are the last indices
// of the arrays and must follow them when a colour is added or removed.
glm::vec4 CityGenerator::facade(const std::string& district) {
    static const glm::vec4 downtown[] = {{0.62f, 0.66f, 0.72f, 1},
                                         {0.7f, 0.7f, 0.66f, 1},
                                         {0.5f, 0.56f, 0.64f, 1},
                                         {0.78f, 0.8f, 0.82f, 1}};
    static const glm::vec4 japan[] = {{0.72f, 0.18f, 0.15f, 1},
                                      {0.9f, 0.88f, 0.82f, 1},
                                      {0.35f, 0.25f, 0.2f, 1},
                                      {0.8f, 0.5f, 0.3f, 1}};
    static const glm::vec4 other[] = {{0.78f, 0.72f, 0.62f, 1},
                                      {0.8f, 0.55f, 0.45f, 1},
                                      {0.66f, 0.6f, 0.52f, 1},
                                      {0.72f, 0.66f, 0.56f, 1},
                                      {0.6f, 0.5f, 0.45f, 1}};
    if (district == "Downtown") return downtown[rng_.rangeInclusive(0, 3)];
    if (district == "Japan Town") return japan[rng_.rangeInclusive(0, 3)];
    return other[rng_.rangeInclusive(0, 4)];
}

// Takes the centre of the box in the parent's coordinates and turns it into a world pose. Both
// turns are about the y axis, so the yaws simply add up. With a parent yaw of 90, a local (1, 0,
// 0) lands at the parent's position plus (0, 0, -1). addBox takes half extents, hence size * 0.5.
void CityGenerator::addNavBox(const Frame& parent, glm::vec3 local, glm::vec3 size, float yaw) {
    const glm::quat pr = glm::angleAxis(glm::radians(parent.yaw), glm::vec3(0, 1, 0));
    const glm::quat r = glm::angleAxis(glm::radians(parent.yaw + yaw), glm::vec3(0, 1, 0));
    city_.nav.addBox(parent.pos + pr * local, size * 0.5f, r);
}

// Produces the same box three times: drawn, as a collider and for navigation. The JSON keeps the
// local position, while the navigation box is worked out through parent, so the caller must hang
// the result under an object with exactly that position and yaw. A post 5 high at local y 0 gets
// its centre at 2.5 in all three.
Json CityGenerator::solid(const std::string& name, const Frame& parent, glm::vec3 local,
                          glm::vec3 size, glm::vec4 color, float yaw, bool shadows,
                          const std::string& pattern) {
    // Origin at the foot of the box, like a building.
    const glm::vec3 centre{0, size.y * 0.5f, 0};
    addNavBox(parent, local + glm::vec3(0, size.y * 0.5f, 0), size, yaw);
    return object(name, local, {0, yaw, 0},
                  Json::array({shape("box", size, color, centre, pattern, 0.0f, shadows),
                               boxCollider(size, centre)}));
}

Json CityGenerator::building(const std::string& name, glm::vec2 c, glm::vec3 size,
                             glm::vec4 color) {
    ++city_.buildings;
    addNavBox({}, {c.x, size.y * 0.5f, c.y}, size, 0.0f);
    Json m = model("building", color, size);
    return object(name, {c.x, 0, c.y}, glm::vec3(0.0f),
                  Json::array({m, boxCollider(size, {0, size.y * 0.5f, 0})}));
}

// Like building(), this expects a world position. Only the trunk blocks movement, with a fixed box
// 3 high that ignores the random height; the crown can be walked under. Height and crown are drawn
// in separate statements so that their order in the random stream is fixed.
Json CityGenerator::tree(const std::string& name, glm::vec3 pos) {
    const float h = float(rng_.range(3.5, 6.0));
    const float crown = float(rng_.range(2.5, 4.0));
    addNavBox({}, pos + glm::vec3(0, 1.5f, 0), {0.5f, 3.0f, 0.5f}, 0.0f);
    return object(
        name, pos, glm::vec3(0.0f),
        Json::array(
            {shape("cylinder", {0.35f, h, 0.35f}, {0.4f, 0.28f, 0.18f, 1}, {0, h * 0.5f, 0}),
             shape("sphere", {crown, crown, crown}, {0.22f, 0.45f, 0.2f, 1}, {0, h, 0}),
             boxCollider({0.5f, 3.0f, 0.5f}, {0, 1.5f, 0})}));
}

// The result is moved out of the member, which leaves city_ unusable until the next call resets
// it. rng_ is not reseeded here, so a second call on the same generator carries on in the random
// stream instead of repeating the first city.
City CityGenerator::generate() {
    city_ = City{};
    // The floor everything stands on: one slab, so the hero, the cars and
    // the navigation mesh all see the same ground.
    const float floorHalf = kHalf + 50.0f;
    // addBox takes a centre and half extents, so this slab is 1 thick with its top at y 0. Its
    // width equals the side used in ground(), and the two have to be changed together.
    city_.nav.addBox({0, -0.5f, 0}, {floorHalf, 0.5f, floorHalf});
    // A braced list is evaluated from left to right, and the code relies on it: trafficLoops()
    // must fill riders_ before streetTraffic() reads them. The draws from rng_ made here all
    // happen inside districts(), so changes to the other builders leave the buildings as they are.
    Json children = Json::array({ground(), roads(), districts(), garages(), cash(), trafficLoops(),
                                 streetTraffic(), spawnNodes(), navigation()});
    city_.root = group("City", std::move(children));
    placements();
    return std::move(city_);
}

// The collider is centred half its thickness below ground, so its top is at y 0, level with the
// floor box that generate() adds to city_.nav. The other flat planes are laid a few centimetres or
// less above that level, each at its own height.
Json CityGenerator::ground() {
    const float side = 2.0f * kHalf + 100.0f;
    return object("Ground", glm::vec3(0.0f), glm::vec3(0.0f),
                  Json::array({shape("plane", {side, 1, side}, kGrass, glm::vec3(0.0f), "grid"),
                               boxCollider({side, 1, side}, {0, -0.5f, 0})}));
}

Json CityGenerator::roads() {
    Json list = Json::array();
    // Half a road is added at each end so that the strips also cover the outermost crossings, out
    // to the far edge of the streets they meet.
    const float length = 2.0f * kHalf + 2.0f * kRoadHalf;
    // The bound is inclusive because both outer edges of the grid have a street, one more than
    // there are blocks in a row.
    for (int k = 0; k <= kBlocks; ++k) {
        const float at = -kHalf + kSpacing * float(k);
        // North-south streets run along z, east-west ones are the same strip turned.
        list.push_back(object(fmt::format("Street_NS_{:02}", k), {at, 0.03f, 0}, glm::vec3(0.0f),
                              Json::array({shape("plane", {2 * kRoadHalf, 1, length}, kAsphalt,
                                                 glm::vec3(0.0f), "road", 0.0f, false)})));
        // Laid 5 mm below the north-south strips. At a crossing two planes overlap, and at equal
        // heights they would flicker through each other.
        list.push_back(object(fmt::format("Street_EW_{:02}", k), {0, 0.025f, at}, {0, 90, 0},
                              Json::array({shape("plane", {2 * kRoadHalf, 1, length}, kAsphalt,
                                                 glm::vec3(0.0f), "road", 0.0f, false)})));
    }
    return group("Streets", std::move(list));
}

Json CityGenerator::districts() {
    // District name -> its blocks, in a fixed order.
    std::vector<std::pair<std::string, Json>> byName;
    // The loop order decides both the order of the districts and what each block draws from rng_.
    // Row j = 0 meets Little Italy first, then Midtown, then Eastside. Swapping the loops would
    // give a different city from the same seed.
    for (int j = 0; j < kBlocks; ++j)
        for (int i = 0; i < kBlocks; ++i) {
            const std::string d = districtOf(i, j);
            auto it =
                std::find_if(byName.begin(), byName.end(), [&](auto& p) { return p.first == d; });
            if (it == byName.end()) {
                byName.emplace_back(d, Json::array());
                // Adding to the vector may move its elements, which makes the old iterator
                // invalid, so it is fetched again before use.
                it = byName.end() - 1;
            }
            it->second.push_back(block(i, j));
        }
    Json list = Json::array();
    for (auto& [name, blocks] : byName) list.push_back(group(name, std::move(blocks)));
    return group("Districts", std::move(list));
}

// Lays the pavement, then fills the block either with one of the hand-made places or with rows of
// buildings picked by district. The group stays at the origin, so the content is given in world
// coordinates.
Json CityGenerator::block(int i, int j) {
    const glm::vec2 c = blockCentre(i, j);
    const std::string district = districtOf(i, j);
    const std::string name = fmt::format("Block_{}_{}", i, j);
    // The pavement slab covers everything between the road edges, including the lots; lawns,
    // courts and forecourts are laid slightly higher on top of it.
    const float paved = kSpacing - 2.0f * kRoadHalf;
    Json children = Json::array();
    children.push_back(object("Pavement", {c.x, 0.015f, c.y}, glm::vec3(0.0f),
                              Json::array({shape("plane", {paved, 1, paved}, kPavement,
                                                 glm::vec3(0.0f), "grid", 0.0f, false)})));
    // Moves the children out, so its result must be returned at once, as the calls below do.
    auto special = [&](Json content) {
        children.push_back(std::move(content));
        return group(name, std::move(children));
    };
    // placements() repeats these block numbers to put mission objects at the same places. Moving
    // one of them here means changing the matching blockCentre() call there as well.
    if (i == 5 && j == 5) return special(roodesPlace(i, j));
    if (i == 6 && j == 5) return special(roodesStation(i, j));
    if (i == 6 && j == 6) return special(gangHq(i, j));
    if (i == 4 && j == 4) return special(centerMall(i, j));
    if (i == 4 && j == 6) return special(japanTownCourt(i, j));
    if (i == 2 && j == 2) return special(robertsPlace(i, j));
    if (i == 8 && j == 8) return special(alphonsesPlace(i, j));
    if (i == 4 && j == 5) return special(gunStore(i, j));
    // Four of these five parks are also used by placements(): (3, 5) for the walkers and level 10,
    // and (7, 2), (8, 5) and (5, 2) as targets of levels 6, 7 and 9. They need to stay open
    // ground.
    if ((i == 3 && j == 5) || (i == 7 && j == 2) || (i == 1 && j == 7) || (i == 8 && j == 5) ||
        (i == 5 && j == 2))
        return special(park(i, j, fmt::format("Park_{}_{}", i, j)));
    // Fewer lots per side mean wider buildings: Downtown has a 2 by 2 grid of towers 35 to 110
    // high, Japan Town a 4 by 4 grid of houses 5 to 16 high, and the rest a 3 by 3 grid from 8 to
    // 32.
    if (district == "Downtown")
        fillLots(i, j, 2, 35, 110, {}, children, "Tower");
    else if (district == "Japan Town")
        fillLots(i, j, 4, 5, 16, {}, children, "House");
    else
        fillLots(i, j, 3, 8, 32, {}, children, "Building");
    return group(name, std::move(children));
}

// Splits the block's interior into lotsPerSide by lotsPerSide equal squares and puts one building
// in the middle of each lot that is not reserved or kept open. Reserved rectangles are in world
// coordinates, and a lot that overlaps one is dropped whole, however small the overlap.
void CityGenerator::fillLots(int i, int j, int lotsPerSide, float minH, float maxH,
                             const std::vector<Rect>& reserved, Json& children,
                             const std::string& prefix) {
    const glm::vec2 c = blockCentre(i, j);
    const std::string district = districtOf(i, j);
    const float x0 = lotMin(c.x), z0 = lotMin(c.y);
    // Measured along x only and used for z as well, which holds because the interior is square.
    // lotsPerSide must be at least 1.
    const float lot = (lotMax(c.x) - x0) / float(lotsPerSide);
    int n = 0;
    for (int b = 0; b < lotsPerSide; ++b)
        for (int a = 0; a < lotsPerSide; ++a) {
            const Rect r{x0 + lot * float(a), z0 + lot * float(b), x0 + lot * float(a + 1),
                         z0 + lot * float(b + 1)};
            bool taken = false;
            for (const Rect& q : reserved) taken = taken || r.overlaps(q);
            // Inner lots of the bigger grids stay open as yards the hero can cut through.
            const bool inner = a > 0 && b > 0 && a < lotsPerSide - 1 && b < lotsPerSide - 1;
            // Height, gaps and colour are drawn before the lot can be skipped, so each lot uses up
            // the same number of draws. Reserving another lot therefore removes its building
            // without changing the others.
            const float h = std::round(float(rng_.range(minH, maxH)));
            const float gapX = float(rng_.range(3.0, 7.0)), gapZ = float(rng_.range(3.0, 7.0));
            const glm::vec4 color = facade(district);
            // The yard rule applies to the 3 by 3 grid alone, where the one inner lot is a = b =
            // 1, and only where i + j is even. Block (0, 0) keeps an open middle, while (1, 0)
            // gets all nine buildings. The 4 by 4 grid builds on its inner lots, and a 2 by 2 grid
            // has none.
            if (taken || (inner && lotsPerSide == 3 && (i + j) % 2 == 0)) continue;
            // The building is centred, so half of each gap falls on either side. A lot 27 wide
            // with a gap of 4.4 gives 22.6, rounded to 23. The gap must stay smaller than the lot
            // or the size would turn negative.
            const glm::vec3 size{std::round(lot - gapX), h, std::round(lot - gapZ)};
            const glm::vec2 centre{(r.x0 + r.x1) * 0.5f, (r.z0 + r.z1) * 0.5f};
            // The number goes up only for buildings that are really placed, so the names run
            // without holes even when lots are skipped.
            children.push_back(building(fmt::format("{}{}", prefix, ++n), centre, size, color));
        }
}

// The flat parts are stacked in small steps of height: lawn at 0.02, paths at 0.025 and 0.026,
// pond at 0.03, all above the pavement at 0.015. None of them has a collider; what blocks the way
// in a park is the tree trunks.
Json CityGenerator::park(int i, int j, const std::string& name) {
    const glm::vec2 c = blockCentre(i, j);
    const float side = lotMax(c.x) - lotMin(c.x);
    Json list = Json::array();
    list.push_back(object(
        "Lawn", {c.x, 0.02f, c.y}, glm::vec3(0.0f),
        Json::array({shape("plane", {side, 1, side}, kGrass, glm::vec3(0.0f), "", 0.0f, false)})));
    list.push_back(object("PathNS", {c.x, 0.025f, c.y}, glm::vec3(0.0f),
                          Json::array({shape("plane", {4, 1, side}, {0.76f, 0.7f, 0.56f, 1},
                                             glm::vec3(0.0f), "", 0.0f, false)})));
    // One millimetre above the other path, so that the square where they cross does not flicker.
    list.push_back(object("PathEW", {c.x, 0.026f, c.y}, {0, 90, 0},
                          Json::array({shape("plane", {4, 1, side}, {0.76f, 0.7f, 0.56f, 1},
                                             glm::vec3(0.0f), "", 0.0f, false)})));
    list.push_back(object("Pond", {c.x + 20, 0.03f, c.y + 20}, glm::vec3(0.0f),
                          Json::array({shape("cylinder", {16, 0.02f, 12}, {0.25f, 0.45f, 0.7f, 1},
                                             glm::vec3(0.0f), "", 0.2f, false)})));
    int n = 0;
    for (int k = 0; k < 18; ++k) {
        // There are 18 tries, not 18 trees. A rejected spot has used two draws, while an accepted
        // one uses two more inside tree(), so widening the clear zones also changes everything
        // generated after this park. The braces fix the order of the draws, x before z.
        glm::vec3 p{c.x + float(rng_.range(-36.0, 36.0)), 0, c.y + float(rng_.range(-36.0, 36.0))};
        // Keep the paths and the pond clear.
        if (std::fabs(p.x - c.x) < 4 || std::fabs(p.z - c.y) < 4) continue;
        // The pond is 16 by 12 and centred 20 off the middle on both axes, so half sizes of 10 and
        // 8 leave a margin of 2 around it. The path test above works the same way: 4 from the
        // middle line of a path that is 2 wide on each side.
        if (std::fabs(p.x - c.x - 20) < 10 && std::fabs(p.z - c.y - 20) < 8) continue;
        list.push_back(tree(fmt::format("Tree{}", ++n), p));
    }
    return group(name, std::move(list));
}

Json CityGenerator::roodesPlace(int i, int j) {
    const glm::vec2 c = blockCentre(i, j);
    const float x0 = lotMin(c.x), z0 = lotMin(c.y);
    Json list = Json::array();
    // The house covers x0 + 3 to x0 + 23 and z0 + 3 to z0 + 31. The reserved rectangle of 26 by 34
    // below adds 3 on the far sides, so the towers keep off it.
    list.push_back(
        building("RoodesPlace", {x0 + 13, z0 + 17}, {20, 14, 28}, {0.55f, 0.36f, 0.28f, 1}));
    // Stands at the west edge of the lot at z0 + 17, the same z at which placements() puts
    // /Mission/VinniePoint on the pavement.
    list.push_back(object("RoodesSign", {x0 + 0.2f, 0, z0 + 17}, glm::vec3(0.0f),
                          Json::array({shape("box", {0.3f, 1.2f, 6}, {1, 0.85f, 0.2f, 1},
                                             {0, 4.5f, 0}, "", 1.0f, false)})));
    std::vector<Rect> reserved{{x0, z0, x0 + 26, z0 + 34}};
    fillLots(i, j, 2, 35, 90, reserved, list, "Tower");
    return group("RoodesPlace", std::move(list));
}

Json CityGenerator::roodesStation(int i, int j) {
    const glm::vec2 c = blockCentre(i, j);
    const float x0 = lotMin(c.x), z0 = lotMin(c.y), x1 = lotMax(c.x), z1 = lotMax(c.y);
    // The forecourt reaches from the west edge of the lot to 4 past the block's centre.
    const float yardW = (c.x - x0) + 4;
    Json list = Json::array();
    list.push_back(object("Forecourt", {x0 + yardW * 0.5f, 0.02f, c.y}, glm::vec3(0.0f),
                          Json::array({shape("plane", {yardW, 1, z1 - z0}, {0.3f, 0.3f, 0.32f, 1},
                                             glm::vec3(0.0f), "", 0.0f, false)})));
    // Bay markings around the parking spot.
    list.push_back(object(
        "BayLineN", {x0 + 16, 0.04f, z0 + 27}, glm::vec3(0.0f),
        Json::array({shape("plane", {8, 1, 0.3f}, kWhite, glm::vec3(0.0f), "", 0.0f, false)})));
    // The two lines are 12 apart, around z0 + 21. That point, at x0 + 16, is where placements()
    // puts /Mission/VinnieGarage, so the lines and the placement have to move together.
    list.push_back(object(
        "BayLineS", {x0 + 16, 0.04f, z0 + 15}, glm::vec3(0.0f),
        Json::array({shape("plane", {8, 1, 0.3f}, kWhite, glm::vec3(0.0f), "", 0.0f, false)})));
    list.push_back(
        building("RoodesStation", {x1 - 20, z1 - 20}, {36, 9, 36}, {0.45f, 0.48f, 0.5f, 1}));
    list.push_back(
        building("StationShop", {x1 - 12, z0 + 12}, {18, 5, 14}, {0.85f, 0.85f, 0.8f, 1}));
    // Canopy on four posts over the pumps.
    const Frame canopy{{x0 + 22, 0, z1 - 22}, 0};
    // The posts are given relative to the canopy. The frame passed to solid() and the position of
    // the Canopy object must be the same, or the posts would be drawn in one place and block
    // navigation in another.
    Json posts = Json::array();
    int n = 0;
    for (float dx : {-6.0f, 6.0f})
        for (float dz : {-5.0f, 5.0f})
            posts.push_back(
                solid(fmt::format("Post{}", ++n), canopy, {dx, 0, dz}, {0.4f, 5, 0.4f}, kWhite));
    // Centred at the height of the posts and half a metre thick, so it sinks 0.25 over their tops.
    // It is only drawn and has no collider or navigation box.
    posts.push_back(object("Roof", {0, 5, 0}, glm::vec3(0.0f),
                           Json::array({shape("box", {14, 0.5f, 12}, {0.85f, 0.2f, 0.15f, 1},
                                              glm::vec3(0.0f), "", 0.3f)})));
    list.push_back(object("Canopy", canopy.pos, glm::vec3(0.0f), Json::array(), std::move(posts)));
    list.push_back(object(
        "StationSign", {x0 + 1, 0, z0 + 3}, glm::vec3(0.0f),
        Json::array(
            {shape("box", {0.4f, 6, 0.4f}, {0.3f, 0.3f, 0.3f, 1}, {0, 3, 0}),
             shape("box", {0.3f, 1.5f, 3}, {0.2f, 0.6f, 1, 1}, {0, 6, 0}, "", 1.0f, false)})));
    return group("RoodesStation", std::move(list));
}

Json CityGenerator::gangHq(int i, int j) {
    const glm::vec2 c = blockCentre(i, j);
    const float x0 = lotMin(c.x), z0 = lotMin(c.y);
    Json list = Json::array();
    // The boss's meeting room: a staged room the opening cutscene plays in.
    // Its walls cast no shadow so the sun lights the room through the roof.
    const Frame room{{x0 + 11, 0, z0 + 6}, 0};
    const glm::vec4 wall{0.55f, 0.42f, 0.32f, 1};
    // The parts are relative to the room's origin at (x0 + 11, z0 + 6). placements() puts
    // /Levels/Level1/CutScene at that very point, so the set fits the walls only while both use
    // the same offsets.
    Json parts = Json::array();
    parts.push_back(object("Floor", {0, 0.04f, 0.5f}, glm::vec3(0.0f),
                           Json::array({shape("plane", {11.4f, 1, 10.4f}, {0.42f, 0.26f, 0.14f, 1},
                                              glm::vec3(0.0f), "grid", 0.0f, false)})));
    parts.push_back(object("Carpet", {0, 0.05f, 1.2f}, glm::vec3(0.0f),
                           Json::array({shape("plane", {5, 1, 4}, {0.5f, 0.08f, 0.1f, 1},
                                              glm::vec3(0.0f), "", 0.0f, false)})));
    parts.push_back(solid("WallNorth", room, {0, 0, 5.9f}, {12.2f, 3.6f, 0.4f}, wall, 0, false));
    parts.push_back(solid("WallWest", room, {-5.9f, 0, 0.5f}, {0.4f, 3.6f, 10.8f}, wall, 0, false));
    parts.push_back(solid("WallEast", room, {5.9f, 0, 0.5f}, {0.4f, 3.6f, 10.8f}, wall, 0, false));
    // South wall with the door towards the street.
    parts.push_back(
        solid("WallSouthW", room, {-3.45f, 0, -4.9f}, {5.3f, 3.6f, 0.4f}, wall, 0, false));
    // Each half is 5.3 wide and centred 3.45 from the middle, so it runs from 0.8 to 6.1. This
    // leaves a doorway 1.6 wide, the width of the lintel, and meets the outer edge of the 12.2
    // wide room.
    parts.push_back(
        solid("WallSouthE", room, {3.45f, 0, -4.9f}, {5.3f, 3.6f, 0.4f}, wall, 0, false));
    parts.push_back(object(
        "Lintel", {0, 2.6f, -4.9f}, glm::vec3(0.0f),
        Json::array({shape("box", {1.6f, 1.0f, 0.4f}, wall, {0, 0.5f, 0}, "", 0.0f, false)})));
    parts.push_back(object("Ceiling", {0, 3.6f, 0.5f}, glm::vec3(0.0f),
                           Json::array({shape("box", {12.2f, 0.3f, 10.8f}, {0.3f, 0.22f, 0.18f, 1},
                                              glm::vec3(0.0f), "", 0.0f, false)})));
    // The inner face of this wall is at 5.9 - 0.2 = 5.7, so the pane sits just in front of it. It
    // is a glowing panel on a solid wall, not an opening; the painting is hung on the west wall in
    // the same way.
    parts.push_back(object("WindowNorth", {0, 1.9f, 5.68f}, glm::vec3(0.0f),
                           Json::array({shape("box", {4, 1.4f, 0.05f}, {0.6f, 0.8f, 1, 1},
                                              glm::vec3(0.0f), "", 0.8f, false)})));
    parts.push_back(object("Painting", {-5.68f, 2.0f, 1.0f}, glm::vec3(0.0f),
                           Json::array({shape("box", {0.05f, 1.2f, 1.8f}, {0.8f, 0.65f, 0.2f, 1},
                                              glm::vec3(0.0f), "", 0.3f, false)})));
    parts.push_back(object("Lamp", {0, 3.2f, 1.0f}, glm::vec3(0.0f),
                           Json::array({shape("sphere", {0.5f, 0.5f, 0.5f}, {1, 0.9f, 0.6f, 1},
                                              glm::vec3(0.0f), "", 1.0f, false)})));
    // The chairs face each other across the carpet. The first stands at z 2.9 with its back on the
    // far side at +0.28, the second at z -0.9 with its back at -0.28.
    for (int k = 0; k < 2; ++k)
        parts.push_back(object(
            fmt::format("Chair{}", k + 1), {k == 0 ? -0.8f : 0.8f, 0, k == 0 ? 2.9f : -0.9f},
            glm::vec3(0.0f),
            Json::array({shape("box", {0.6f, 0.5f, 0.6f}, {0.2f, 0.12f, 0.08f, 1}, {0, 0.25f, 0}),
                         shape("box", {0.6f, 0.7f, 0.1f}, {0.2f, 0.12f, 0.08f, 1},
                               {0, 0.85f, k == 0 ? 0.28f : -0.28f})})));
    list.push_back(
        object("MeetingRoom", room.pos, glm::vec3(0.0f), Json::array(), std::move(parts)));
    list.push_back(building("GangHQ", {x0 + 21, z0 + 50}, {38, 48, 40}, {0.3f, 0.3f, 0.34f, 1}));
    // Covers the meeting room in front and the tower behind it, which reaches to x0 + 40 and z0 +
    // 70.
    std::vector<Rect> reserved{{x0, z0, x0 + 41, z0 + 72}};
    fillLots(i, j, 2, 35, 100, reserved, list, "Tower");
    return group("GangHQ", std::move(list));
}

Json CityGenerator::centerMall(int i, int j) {
    const glm::vec2 c = blockCentre(i, j);
    const float x0 = lotMin(c.x), z0 = lotMin(c.y), x1 = lotMax(c.x), z1 = lotMax(c.y);
    Json list = Json::array();
    list.push_back(building("Mall", {c.x - 4, z1 - 22}, {70, 16, 40}, {0.88f, 0.84f, 0.74f, 1}));
    // The front of the mall is at z1 - 42, since it is 40 deep and centred at z1 - 22. The sign
    // hangs just clear of that face.
    list.push_back(object("MallSign", {c.x - 4, 0, z1 - 42.3f}, glm::vec3(0.0f),
                          Json::array({shape("box", {24, 2.5f, 0.3f}, {0.9f, 0.2f, 0.6f, 1},
                                             {0, 12, 0}, "", 1.0f, false)})));
    const float lotDepth = 36;
    list.push_back(
        object("ParkingLot", {c.x, 0.02f, z0 + lotDepth * 0.5f}, glm::vec3(0.0f),
               Json::array({shape("plane", {x1 - x0, 1, lotDepth}, {0.28f, 0.28f, 0.3f, 1},
                                  glm::vec3(0.0f), "", 0.0f, false)})));
    // A row of bays, noses to the mall. The cars in them are level 1's, all
    // of them to be taken ("any parked car near Center Mall"), and stand in
    // the scene's /Mission/Level1Car, out only while the level asks for one.
    for (int k = 0; k < 12; ++k) {
        // The middle of bay k, with 4 from one bay to the next; the painted line marks its left
        // edge at x - 2. For k = 3 this gives x0 + 18, where placements() parks
        // /Mission/Level1Car.
        const float x = x0 + 6 + float(k) * 4.0f;
        list.push_back(object(
            fmt::format("Bay{}", k + 1), {x - 2, 0.04f, z0 + 27}, glm::vec3(0.0f),
            Json::array({shape("plane", {0.2f, 1, 6}, kWhite, glm::vec3(0.0f), "", 0.0f, false)})));
        // The skip comes after the line is painted, so all twelve lines are there, but only nine
        // draws follow. Changing the number of bays or this range would shift the random stream
        // for each block built later.
        if (k >= 2 && k <= 4) continue;  // the hero's own car and the way out
        // Once the draw of which bays hold a car: kept, so the rest of the
        // city comes out as it was.
        rng_.rangeInclusive(0, 3);
    }
    // The auction stand of the classic car, by the east entrance.
    list.push_back(object("AuctionStand", {x1 - 14, 0.05f, z0 + 14}, glm::vec3(0.0f),
                          Json::array({shape("cylinder", {9, 0.1f, 9}, {0.6f, 0.1f, 0.1f, 1},
                                             glm::vec3(0.0f), "", 0.2f, false)})));
    // Stands 6 behind the middle of the auction stand. The stand's own centre, (x1 - 14, z0 + 14),
    // is also where placements() puts /Mission/Level3Car.
    list.push_back(object(
        "AuctionBanner", {x1 - 14, 0, z0 + 20}, glm::vec3(0.0f),
        Json::array(
            {shape("box", {6, 1.2f, 0.1f}, {1, 0.85f, 0.2f, 1}, {0, 3.5f, 0}, "", 1.0f, false),
             shape("box", {0.15f, 3, 0.15f}, {0.3f, 0.3f, 0.3f, 1}, {-2.9f, 1.5f, 0}),
             shape("box", {0.15f, 3, 0.15f}, {0.3f, 0.3f, 0.3f, 1}, {2.9f, 1.5f, 0})})));
    return group("CenterMall", std::move(list));
}

Json CityGenerator::japanTownCourt(int i, int j) {
    const glm::vec2 c = blockCentre(i, j);
    const float x0 = lotMin(c.x), z0 = lotMin(c.y);
    Json list = Json::array();
    // Centred at (x0 + 12, z0 + 10), the spot placements() uses for /Mission/Level2SUV. The
    // reserved rectangle below has exactly the size of this plane, which keeps houses off the
    // court.
    list.push_back(object("Court", {x0 + 12, 0.02f, z0 + 10}, glm::vec3(0.0f),
                          Json::array({shape("plane", {24, 1, 20}, {0.3f, 0.28f, 0.28f, 1},
                                             glm::vec3(0.0f), "", 0.0f, false)})));
    // A gate of two red posts and a beam over the court's way in.
    list.push_back(object(
        "Gate", {x0 + 12, 0, z0 + 0.5f}, glm::vec3(0.0f),
        Json::array({shape("box", {0.5f, 5, 0.5f}, {0.8f, 0.1f, 0.08f, 1}, {-5, 2.5f, 0}),
                     shape("box", {0.5f, 5, 0.5f}, {0.8f, 0.1f, 0.08f, 1}, {5, 2.5f, 0}),
                     shape("box", {12.5f, 0.6f, 0.7f}, {0.8f, 0.1f, 0.08f, 1}, {0, 5.2f, 0})})));
    std::vector<Rect> reserved{{x0, z0, x0 + 24, z0 + 20}};
    fillLots(i, j, 4, 5, 16, reserved, list, "House");
    return group("JapanTownCourt", std::move(list));
}

Json CityGenerator::robertsPlace(int i, int j) {
    const glm::vec2 c = blockCentre(i, j);
    const float x0 = lotMin(c.x), z1 = lotMax(c.y);
    Json list = Json::array();
    list.push_back(building("RobertsPlace", {c.x, z1 - 12}, {30, 10, 22}, {0.7f, 0.3f, 0.25f, 1}));
    list.push_back(object("Awning", {c.x, 0, z1 - 0.4f}, glm::vec3(0.0f),
                          Json::array({shape("box", {14, 0.3f, 2}, {0.1f, 0.5f, 0.2f, 1},
                                             {0, 3.2f, -0.6f}, "", 0.3f, false)})));
    // The building covers 15 to either side of the centre and z1 - 23 to z1 - 1. This adds 2 at
    // the sides and behind, and runs forward to the edge of the lot, where the awning and the
    // meeting point on the pavement are.
    std::vector<Rect> reserved{{c.x - 17, z1 - 25, c.x + 17, z1}};
    fillLots(i, j, 3, 8, 24, reserved, list, "Building");
    (void)x0;
    return group("RobertsPlace", std::move(list));
}

// The whole lot belongs to the estate, so fillLots() is not called. Walls close the west, east and
// north sides; the south side stays open for the drive, towards the pavement where placements()
// puts /Mission/AlphonsePoint.
Json CityGenerator::alphonsesPlace(int i, int j) {
    const glm::vec2 c = blockCentre(i, j);
    const float x0 = lotMin(c.x), z0 = lotMin(c.y), x1 = lotMax(c.x), z1 = lotMax(c.y);
    Json list = Json::array();
    list.push_back(object("Garden", {c.x, 0.02f, c.y}, glm::vec3(0.0f),
                          Json::array({shape("plane", {x1 - x0, 1, z1 - z0}, kGrass,
                                             glm::vec3(0.0f), "", 0.0f, false)})));
    list.push_back(object("Drive", {c.x, 0.03f, z0 + 15}, glm::vec3(0.0f),
                          Json::array({shape("plane", {5, 1, 30}, {0.76f, 0.7f, 0.56f, 1},
                                             glm::vec3(0.0f), "", 0.0f, false)})));
    list.push_back(
        building("AlphonsesMansion", {c.x, c.y + 12}, {44, 14, 30}, {0.92f, 0.9f, 0.84f, 1}));
    // A frame at the origin without a turn, so solid() takes the world coordinates below as they
    // are.
    const Frame wallFrame{};
    list.push_back(
        solid("GardenWallW", wallFrame, {x0 + 0.3f, 0, c.y}, {0.6f, 2, z1 - z0}, kWhite));
    list.push_back(
        solid("GardenWallE", wallFrame, {x1 - 0.3f, 0, c.y}, {0.6f, 2, z1 - z0}, kWhite));
    list.push_back(
        solid("GardenWallN", wallFrame, {c.x, 0, z1 - 0.3f}, {x1 - x0, 2, 0.6f}, kWhite));
    // Eight trees in front of the house, at least 18 to either side of the middle, which keeps the
    // drive clear. Their places are fixed, but tree() still draws a height and a crown for each.
    int n = 0;
    for (float dx : {-30.0f, -18.0f, 18.0f, 30.0f})
        for (float dz : {-25.0f, -12.0f})
            list.push_back(tree(fmt::format("Cypress{}", ++n), {c.x + dx, 0, c.y + dz}));
    return group("AlphonsesPlace", std::move(list));
}

Json CityGenerator::gunStore(int i, int j) {
    const glm::vec2 c = blockCentre(i, j);
    const float z0 = lotMin(c.y);
    Json list = Json::array();
    // The front face lies exactly on the lot's south edge, as 9 is half of the depth of 18.
    // placements() puts /Sites/GunStore at the same x and 1.5 outside that edge, on the pavement.
    list.push_back(building("GunStore", {c.x + 22, z0 + 9}, {24, 6, 18}, {0.35f, 0.32f, 0.28f, 1}));
    std::vector<Rect> reserved{{c.x + 8, z0, c.x + 41, z0 + 20}};
    fillLots(i, j, 3, 8, 22, reserved, list, "Building");
    return group("GunStoreBlock", std::move(list));
}

Json CityGenerator::garages() {
    // Shells around the cool-down bays: the bay's trigger sits inside, the
    // door side (+z) opens to the street.
    auto shell = [&](const std::string& name, glm::vec3 pos, float yaw) {
        const Frame f{pos, yaw};
        const glm::vec4 wall{0.5f, 0.5f, 0.55f, 1};
        // The walls get their navigation boxes through f, and the object returned below repeats
        // the same pos and yaw, so a turned garage stays in line with its boxes. Between the side
        // walls 6.6 is left clear, enough for the 6 wide bay.
        Json parts = Json::array(
            {solid("WallL", f, {-3.5f, 0, 0}, {0.4f, 3.4f, 8.8f}, wall),
             solid("WallR", f, {3.5f, 0, 0}, {0.4f, 3.4f, 8.8f}, wall),
             solid("WallBack", f, {0, 0, -4.5f}, {7.4f, 3.4f, 0.4f}, wall),
             object("Roof", {0, 3.4f, 0}, glm::vec3(0.0f),
                    Json::array({shape("box", {7.6f, 0.3f, 9.2f}, {0.3f, 0.3f, 0.32f, 1},
                                       glm::vec3(0.0f), "", 0.0f, false)})),
             object("Sign", {0, 3.9f, 4.3f}, glm::vec3(0.0f),
                    Json::array({shape("box", {5, 0.8f, 0.1f}, {0.2f, 0.9f, 0.3f, 1},
                                       glm::vec3(0.0f), "", 1.0f, false)}))});
        return object(name, pos, {0, yaw, 0}, Json::array(), std::move(parts));
    };
    Json list = Json::array();
    const glm::vec2 a = blockCentre(3, 3), b = blockCentre(7, 4);
    // The offset 4.6 is half of the roof's depth of 9.2, so the roof ends flush with the lot's
    // edge. placements() uses the same expression for /Sites/CoolDownGarage, which stands in this
    // first shell; the second shell gets the bay built below.
    list.push_back(shell("GarageShell1", {a.x, 0, lotMax(a.y) - 4.6f}, 0));
    list.push_back(shell("GarageShell2", {b.x, 0, lotMax(b.y) - 4.6f}, 0));
    // A second working cool-down bay, laid out like the first: the door rolls
    // down behind the hero and a camera outside shows it while it is shut.
    const std::string bay = "/City/Garages/CoolDown2";
    // The door and camera are found by absolute path, so the names City, Garages, CoolDown2, Door
    // and DoorCam must match the objects built from here up to generate().
    Json cd{{"type", "CoolDown"},
            {"gpm", "/GamePlayManager"},
            {"doorAnim", bay + "/Door"},
            {"doorCam", bay + "/DoorCam"}};
    Json states = Json::array({Json{{"clip", "close"}, {"when", Json{{"closeDoor", true}}}},
                               Json{{"clip", "open"}, {"when", Json{{"closeDoor", false}}}}});
    // Makes a one second clip that scales the panel in y and moves it so that its top edge stays
    // nearly still. Each key is a time followed by x, y and z. At scale 0.05 the panel's centre is
    // at 1.45 * 0.95 = 1.3775; with the door at y 1.5 its lower edge is then about 2.8 above
    // ground. At scale 1 the centre is at 0 and the lower edge touches the ground.
    auto roll = [](const std::string& name, float from, float to) {
        Json scale =
            Json::array({Json::array({0, 1, num(from), 1}), Json::array({1, 1, num(to), 1})});
        Json pos = Json::array({Json::array({0, 0, num(1.45f * (1 - from)), 0}),
                                Json::array({1, 0, num(1.45f * (1 - to)), 0})});
        return Json{
            {"name", name},
            {"wrap", "once"},
            {"length", 1},
            {"tracks",
             Json::array({Json{{"path", "Panel"}, {"property", "scale"}, {"keys", scale}},
                          Json{{"path", "Panel"}, {"property", "position"}, {"keys", pos}}})}};
    };
    Json anim{{"type", "Animation"},
              {"playAutomatically", false},
              {"clips", Json::array({roll("close", 0.05f, 1.0f), roll("open", 1.0f, 0.05f)})}};
    Json panel = object("Panel", {0, 1.38f, 0}, glm::vec3(0.0f),
                        Json::array({shape("box", {6, 3, 0.2f}, {0.4f, 0.4f, 0.45f, 1},
                                           glm::vec3(0.0f), "", 0.6f, false)}));
    // Starts rolled up, with the scale and, to within rounding, the position of the first key of
    // "close". closeDoor also starts as false, so the first closing begins without a jump.
    panel["scale"] = vec(glm::vec3(1, 0.05f, 1));
    Json door = object("Door", {0, 1.5f, 4}, glm::vec3(0.0f),
                       Json::array({Json{{"type", "Animator"},
                                         {"parameters", Json{{"closeDoor", false}}},
                                         {"states", states}},
                                    anim}),
                       Json::array({panel}));
    // Created inactive, and found through the doorCam path given above. Its position is relative
    // to the bay, outside the door on the +z side.
    Json cam = object("DoorCam", {6, 4, 14}, {12, 211, 0},
                      Json::array({Json{{"type", "Camera"}, {"depth", 5}}}), Json(), "", false);
    // A sibling of GarageShell2 and not its child, so both have to be given the same position. The
    // trigger is 8 deep, which puts its front edge at z 4, right where the door hangs.
    list.push_back(object("CoolDown2", {b.x, 0, lotMax(b.y) - 4.6f}, glm::vec3(0.0f),
                          Json::array({boxCollider({6, 3, 8}, {0, 1.5f, 0}, true),
                                       shape("plane", {6, 1, 8}, {0.3f, 0.9f, 0.3f, 0.8f},
                                             {0, 0.05f, 0}, "", 0.6f, false),
                                       cd}),
                          Json::array({door, cam}), "cooldown"));
    return group("Garages", std::move(list));
}

Json CityGenerator::cash() {
    // Pickups on the pavements along the walks the missions send the hero on.
    static const glm::vec3 spots[] = {{92.5f, 0, 60},   {7.5f, 0, 117.5f}, {-7.5f, 0, 30},
                                      {-92.5f, 0, 140}, {207.5f, 0, 150},  {-150, 0, -92.5f},
                                      {250, 0, -7.5f},  {-250, 0, -192.5f}};
    // The spots are written as plain numbers, 7.5 away from street lines at multiples of 50 or
    // 100. They do not follow the road and pavement constants, and have to be checked by hand when
    // those change.
    Json list = Json::array();
    int n = 0;
    for (glm::vec3 p : spots) {
        Json sphere{{"type", "SphereCollider"},
                    {"isTrigger", true},
                    {"center", vec(glm::vec3(0, 0.6f, 0))},
                    {"radius", 1}};
        // The trigger and the visible box share a centre 0.6 above ground. No navigation box is
        // added, so a pickup never blocks a path.
        list.push_back(object(fmt::format("Cash{}", ++n), p, glm::vec3(0.0f),
                              Json::array({sphere,
                                           shape("box", {0.6f, 0.3f, 0.6f}, {0.2f, 0.9f, 0.3f, 1},
                                                 {0, 0.6f, 0}, "", 0.6f, false),
                                           Json{{"type", "DestinationPoint"}}}),
                              Json(), "cash"));
    }
    return group("Cash", std::move(list));
}

Json CityGenerator::trafficLoops() {
    // Rectangles of street centre lines; counter-clockwise loops (seen from
    // above) drive the outer lanes, clockwise ones the inner, so every car
    // keeps to the right.
    struct Loop {
        // The corners are street lines before the shift into a lane, with x0 < x1 and z0 < z1. The
        // lane offset below relies on that order.
        float x0, z0, x1, z1;
        bool ccw;
        int cars;  // of the city's own, spread along it (the scene's named cars come on top)
    };
    // The pairs at the end drive both lanes of the streets where the
    // missions send the hero on foot: round Roode's place and the phone
    // booth, Uncle Robert's block and Boss Alphonse's. A car passes a spot
    // on them about every 12 s each way.
    static const Loop loops[] = {
        {0, 0, 200, 200, true, 0},         {-200, 100, 0, 300, false, 0},
        {-400, -400, 400, 400, true, 0},   {-100, -100, 0, 0, false, 0},
        {-300, -300, -100, -100, true, 0}, {100, -300, 400, -100, false, 0},
        {200, 200, 400, 400, true, 0},     {-400, 100, -200, 400, false, 0},
        {0, 0, 200, 100, true, 6},         {0, 0, 200, 100, false, 6},
        {-300, -300, -200, -200, true, 4}, {-300, -300, -200, -200, false, 4},
        {300, 300, 400, 400, true, 4},     {300, 300, 400, 400, false, 4}};
    Json list = Json::array();
    int n = 0;
    // riders_ outlives a single run, so without this a second generate() would add its loops to
    // those of the first.
    riders_.clear();
    for (const Loop& l : loops) {
        // A positive offset pushes all four sides outwards and a negative one pulls them in. The 0
        // to 200 square thus runs from -kLane to 200 + kLane when driven counter-clockwise, and a
        // clockwise loop stays inside its streets by the same amount.
        const float o = l.ccw ? kLane : -kLane;
        const float x0 = l.x0 - o, x1 = l.x1 + o, z0 = l.z0 - o, z1 = l.z1 + o;
        std::vector<glm::vec2> corners =
            l.ccw ? std::vector<glm::vec2>{{x0, z0}, {x1, z0}, {x1, z1}, {x0, z1}}
                  : std::vector<glm::vec2>{{x1, z0}, {x0, z0}, {x0, z1}, {x1, z1}};
        Json points = Json::array();
        std::vector<glm::vec2> line;
        int p = 0;
        for (size_t k = 0; k < corners.size(); ++k) {
            const glm::vec2 a = corners[k], b = corners[(k + 1) % corners.size()];
            const float len = glm::length(b - a);
            // Divides by the length of the side, so neighbouring corners must differ: a clockwise
            // loop has to be wider than twice kLane.
            const glm::vec2 d = (b - a) / len;
            // Rounded corners: leave each corner 7 m before and after it.
            const int steps = std::max(1, int(std::round((len - 14.0f) / 20.0f)));
            // Points are spaced close to 20 apart. A side of 100 gives 86 / 20 = 4.3, rounded to 4
            // steps of 21.5 and so five points at 7, 28.5, 50, 71.5 and 93. At least one step is
            // kept, since the line below divides by it. The corner itself gets no point; the path
            // cuts across to the next side.
            for (int s = 0; s <= steps; ++s) {
                const glm::vec2 q = a + d * (7.0f + (len - 14.0f) * float(s) / float(steps));
                points.push_back(
                    object(fmt::format("P{:02}", p++), {q.x, 0, q.y}, glm::vec3(0.0f)));
                line.push_back(q);
            }
        }
        // Loops are numbered from 1 in the order of the table. streetTraffic() builds paths from
        // these numbers and city_.riders in placements() uses them too, so new loops belong at the
        // end of the table.
        list.push_back(group(fmt::format("Loop{}", ++n), std::move(points)));
        // Only loops with cars of the city's own are remembered for streetTraffic(). The line is
        // moved away, which is fine as nothing uses it after this.
        if (l.cars > 0) riders_.push_back({std::move(line), n, l.cars});
    }
    city_.loops = n;
    return group("TrafficLoops", std::move(list));
}

// Works from the riders_ left by trafficLoops() and must run after it. The paths handed over have
// to match the group names TrafficLoops and StreetTraffic under City. The counter and the list are
// shared by all the loops.
Json CityGenerator::streetTraffic() {
    Json cars = Json::array();
    int next = 1;
    for (const LoopCars& r : riders_)
        StreetTraffic::ride(r.line, fmt::format("/City/TrafficLoops/Loop{}", r.loop), r.cars, 8.0f,
                            "/City/StreetTraffic", next, cars);
    return group("StreetTraffic", std::move(cars));
}

Json CityGenerator::spawnNodes() {
    Json list = Json::array();
    int n = 0;
    // Distance from a street's centre line to the middle of its pavement.
    const float off = kRoadHalf + kWalk * 0.5f;
    for (int j = 0; j < kBlocks; ++j)
        for (int i = 0; i < kBlocks; ++i) {
            const glm::vec2 c = blockCentre(i, j);
            // c - h is the crossing at the block's low x, low z corner, and adding off on both
            // axes steps onto the pavement there. The node is at y 1 and its trigger is centred
            // 1.5 higher, so the volume spans y 2 to 3, above the node.
            const float h = kSpacing * 0.5f;
            // The spawner finds nodes by their volume; it sits above the node so
            // the ray down to the road starts outside it.
            list.push_back(object(
                fmt::format("Node{:03}", ++n), {c.x - h + off, 1, c.y - h + off}, glm::vec3(0.0f),
                Json::array({boxCollider({1, 1, 1}, {0, 1.5f, 0}, true)}), Json(), "Node"));
        }
    return group("SpawnNodes", std::move(list));
}

// Adds only the component that names the baked mesh and its settings. The geometry goes another
// way, as the boxes that the builders collect in city_.nav.
Json CityGenerator::navigation() {
    Json surface{{"type", "NavMeshSurface"},
                 {"bakedMesh", "nav/GamePlay.nav"},
                 {"cellSize", 0.5},
                 {"agentRadius", 0.8},
                 {"tileSize", 128}};
    return object("Navigation", glm::vec3(0.0f), glm::vec3(0.0f), Json::array({surface}));
}

// Lists where objects outside the City tree are to stand, by absolute path. The positions are
// worked out from the same block centres and lot edges as the buildings, and no random numbers are
// drawn, so edits here leave the generated city unchanged.
void CityGenerator::placements() {
    auto& p = city_.placements;
    const glm::vec2 roode = blockCentre(5, 5), station = blockCentre(6, 5), hq = blockCentre(6, 6),
                    mall = blockCentre(4, 4), japan = blockCentre(4, 6), robert = blockCentre(2, 2),
                    alphonse = blockCentre(8, 8), store = blockCentre(4, 5);
    // The 50s used with it below are the way from a block's centre to its street line for a
    // kSpacing of 100. Minus 50 plus pave gives the pavement on the low side of a block, plus 50
    // minus pave the one on the high side.
    const float pave = kRoadHalf + kWalk * 0.5f;  // pavement middle from a street line
    const float rz0 = lotMin(roode.y);
    const float hx0 = lotMin(hq.x), hz0 = lotMin(hq.y);
    const float sx0 = lotMin(station.x), sz0 = lotMin(station.y);
    const float mx0 = lotMin(mall.x), mz0 = lotMin(mall.y), mx1 = lotMax(mall.x);
    const float jx0 = lotMin(japan.x), jz0 = lotMin(japan.y);
    // Meeting points stand on the pavement at their doors.
    p.push_back({"/Mission/VinniePoint",
                 "Downtown: Roode's Place",
                 {roode.x - 50 + pave, 0, rz0 + 17},
                 {}});
    p.push_back({"/Mission/VinnieGarage",
                 "Downtown: Roode's Station",
                 {sx0 + 16, 0, sz0 + 21},
                 glm::vec3(0.0f)});
    p.push_back({"/Mission/DonaldPoint",
                 "Little Italy: Uncle Robert's Place",
                 {robert.x, 0, robert.y + 50 - pave},
                 {}});
    p.push_back({"/Mission/AlphonsePoint",
                 "Hillside: Boss Alphonse's Place",
                 {alphonse.x, 0, alphonse.y - 50 + pave},
                 {}});
    p.push_back({"/Mission/Level1Phone",
                 "Downtown: the phone booth",
                 {hx0 + 36, 0, hq.y - 50 + pave},
                 glm::vec3(0.0f)});
    // Bay k = 3 of the row built in centerMall(), the middle one of the three that are skipped
    // there; the z is that of the bay lines.
    p.push_back({"/Mission/Level1Car",
                 "Center Mall: parking lot",
                 {mx0 + 6 + 3 * 4.0f, 0, mz0 + 27},
                 glm::vec3(0, 180, 0)});
    p.push_back({"/Mission/Level2SUV",
                 "Japan Town: the court",
                 {jx0 + 12, 0, jz0 + 10},
                 glm::vec3(0, 180, 0)});
    p.push_back({"/Mission/Level3Car",
                 "Center Mall: the auction stand",
                 {mx1 - 14, 0, mz0 + 14},
                 glm::vec3(0, 90, 0)});
    p.push_back({"/Sites/GunStore",
                 "Center Mall: the gun store",
                 {store.x + 22, 0, lotMin(store.y) - 1.5f},
                 glm::vec3(0, 180, 0)});
    const glm::vec2 g1 = blockCentre(3, 3);
    p.push_back({"/Sites/CoolDownGarage",
                 "Center Mall: garage",
                 {g1.x, 0, lotMax(g1.y) - 4.6f},
                 glm::vec3(0.0f)});
    static const glm::vec3 cashSpots[] = {
        {-7.5f, 0, -30}, {7.5f, 0, 150}, {150, 0, 92.5f}, {-107.5f, 0, 60}, {60, 0, -7.5f}};
    // The count must match the length of cashSpots. These are the objects under /Sites, separate
    // from the pickups that cash() creates under /City/Cash.
    for (int k = 0; k < 5; ++k)
        p.push_back({fmt::format("/Sites/Cash{}", k + 1), "pavement", cashSpots[k], {}});
    // The opening cutscene's set stands in the meeting room of the gang's HQ.
    p.push_back({"/Levels/Level1/CutScene",
                 "Downtown: the boss's meeting room",
                 {hx0 + 11, 0, hz0 + 6},
                 glm::vec3(0.0f)});
    // The older flat ground sinks under the city's own.
    p.push_back({"/Ground", "under the city", {0, -0.05f, 0}, {}});
    // Starting points: on pavements near the first place each level sends the hero to.
    const glm::vec3 starts[10] = {
        {hx0 + 11, 0, hq.y - 50 + pave},         // 1: outside the HQ, after the cutscene
        {roode.x - 50 + pave, 0, roode.y + 40},  // 2-4: up the street from Roode's
        {roode.x - 50 + pave, 0, roode.y - 40 + 6},
        {roode.x + 30, 0, roode.y + 50 - pave},
        {robert.x + 30, 0, robert.y + 50 - pave},  // 5, 6: near Uncle Robert's
        {robert.x - 30, 0, robert.y + 50 - pave},
        {alphonse.x + 30, 0, alphonse.y - 50 + pave},  // 7-9: near Boss Alphonse's
        {alphonse.x - 30, 0, alphonse.y - 50 + pave},
        {alphonse.x - 50 + pave, 0, alphonse.y},
        {blockCentre(3, 5).x, 0, blockCentre(3, 5).y - 20},  // 10: the park
    };
    // Level 1 faces along the pavement to the phone booth: turned to the street,
    // the camera behind him would stand in the meeting room's doorway.
    const float facing[10] = {90, 180, 0, 90, 90, 270, 0, 0, 90, 0};
    // starts and facing are read with the same index, so entry k of both belongs to Start k + 1. A
    // yaw of 90 turns +z to +x, which is why the first start looks along the pavement towards the
    // phone, 25 further on in x.
    for (int k = 0; k < 10; ++k)
        p.push_back({fmt::format("/StartingPoints/Start{}", k + 1), "start", starts[k],
                     glm::vec3(0, facing[k], 0)});
    // Until level 1's cutscene hands him over the hero waits a few steps
    // short of his start, on the pavement: standing in the crossing at the
    // origin he held up the traffic round Roode's block for the whole scene.
    p.push_back({"/Player",
                 "Downtown: the pavement outside the HQ",
                 {hx0 + 5, 0, hq.y - 50 + pave + 1},
                 glm::vec3(0, facing[0], 0)});
    // Targets of the later levels, each in its own district.
    const glm::vec3 targets[6] = {
        {blockCentre(1, 2).x, 0, blockCentre(1, 2).y + 50 - pave},  // 4: Little Italy
        {blockCentre(5, 6).x + 50 - pave, 0, blockCentre(5, 6).y},  // 5: Downtown
        {blockCentre(7, 2).x, 0, blockCentre(7, 2).y},              // 6: Eastside park
        {blockCentre(8, 5).x, 0, blockCentre(8, 5).y},              // 7: park by the river road
        {blockCentre(3, 7).x + 50 - pave, 0, blockCentre(3, 7).y},  // 8: Japan Town
        {blockCentre(5, 2).x, 0, blockCentre(5, 2).y},              // 9: the south park
    };
    // Entry 0 is for level 4, and {0} puts the same number into the path twice: k = 0 gives
    // /Levels/Level4/Level4Obj.
    for (int k = 0; k < 6; ++k)
        p.push_back({fmt::format("/Levels/Level{0}/Level{0}Obj", k + 4), "level", targets[k], {}});
    // The walkers' plaza goes to the park by Japan Town, the stroller's round
    // to its south-east corner.
    const glm::vec2 park = blockCentre(3, 5);
    // Positions are city coordinates even for objects below another one, such as
    // /Walkers/Stroller; they are not offsets from the parent.
    p.push_back({"/Walkers", "Midtown: the park", {park.x - 10, 0, park.y - 12}, {}});
    p.push_back({"/Walkers/StrollerPath", "Midtown: the park", {park.x - 83, 0, park.y - 96}, {}});
    p.push_back({"/Walkers/Stroller", "Midtown: the park", {park.x + 21, 0, park.y - 32}, {}});
    // Level 10's free roam: the truck job runs up the street east of the park,
    // the goat and the obstacle course are in the park, a gull circles over it.
    p.push_back({"/Levels/Level10/TruckJob",
                 "Midtown: the street east of the park",
                 {park.x + 50 - kLane, 0, park.y - 50},
                 {}});
    p.push_back({"/Levels/Level10/Goat", "Midtown: the park", {park.x + 20, 0, park.y - 20}, {}});
    // The obstacle course runs 30 m north in the park's west half, clear of
    // its trees and its path. Its hazards keep to the west of the lane (the
    // block slides within 2 m of the lane's middle), leaving a free side 6 m
    // wide past them, wide enough for the goat's 3.4 m trigger box and a car's
    // 5 m one: whoever keeps to it passes the block, the pole and the puddle,
    // comes up beside the chained crate (hung high, so a rider passes under
    // it) and crosses the finish, touching no hazard.
    const glm::vec3 course{park.x - 13, 0, park.y + 6};
    // Offsets from the course's start, added to it in the loop below. The lane from x -2 to 8
    // becomes park.x - 15 to park.x - 5, which ends 3 short of the edge of the park's north-south
    // path. The finish lies at park.y + 36.
    static const struct {
        const char* piece;
        glm::vec3 at;  // from the course's start
    } coursePieces[] = {
        {"", {0, 0, 0}},
        {"/StartLine", {5, 0, 0}},
        {"/GrassLeft", {-3, 0, 15}},  // the lane from x -2 ...
        {"/GrassRight", {9, 0, 15}},  // ... to x 8
        {"/Pole", {0, 0, 16}},
        {"/Chain", {3, 0.8f, 22}},
        {"/Puddle", {-0.9f, 0, 25}},
        {"/Finish", {5, 0, 30}},
        {"/Fountain", {-7, 0, 2}},  // beside the course, out of the lane
    };
    for (const auto& c : coursePieces)
        p.push_back({std::string("/Levels/Level10/HazardCourse") + c.piece,
                     "Midtown: the park",
                     course + c.at,
                     {}});
    p.push_back({"/Levels/Level10/Bird", "Midtown: the park", {park.x, 0, park.y}, {}});
    // Traffic drives the city's loops.
    city_.riders = {{"/Traffic/Car1", 1, 0},      {"/Traffic/Hijack1", 1, 20},
                    {"/Traffic/Car2", 4, 0},      {"/Traffic/Car3", 3, 0},
                    {"/Traffic/HelpCar", 3, 80},  {"/Traffic/Car4", 6, 0},
                    {"/Mission/Level2SUV", 2, 32}};
}

}  // namespace citygen
