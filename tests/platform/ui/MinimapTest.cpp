/*
 * Loads a small city and checks where the minimap places its markers. Positions are offsets from
 * the player's marker divided by the world radius, so 1 is the rim, with +X to the right and +Z up
 * unless the map is turned. The tests change the scene by hiding, reparenting, turning or removing
 * things, and ask for the marker list again to see the effect. The map can be turned by its target
 * object or by the camera.
 */
#include <gtest/gtest.h>

#include <map>

#include "platform/core/Camera.h"
#include "platform/ui/Minimap.h"
#include "platform/ui/MinimapMarker.h"
#include "support/EngineFixture.h"

namespace ct {
namespace {

// The hero at (10, 0, 10) with three meeting points and two officers.
const char* kCity = R"({"objects": [
  {"name": "Hud", "components": [{"type": "Minimap", "worldRadius": 100}]},
  {"name": "Hero", "position": [10, 0, 10], "children": [
    {"name": "mapArrow", "components": [{"type": "MinimapMarker", "icon": "player", "isPlayer": true}]}]},
  {"name": "vinniePoint", "position": [10, 0, 60], "components": [
    {"type": "MinimapMarker", "label": "R", "color": [1, 1, 1, 1]}]},
  {"name": "donaldPoint", "position": [-40, 0, 10], "components": [
    {"type": "MinimapMarker", "label": "R", "color": [1, 0, 0, 1]}]},
  {"name": "alphonsePoint", "position": [310, 0, 10], "active": false, "components": [
    {"type": "MinimapMarker", "label": "A", "keepOnEdge": true}]},
  {"name": "Cop1", "position": [10, 0, 210], "components": [{"type": "MinimapMarker", "icon": "police"}]},
  {"name": "Cop2", "position": [60, 0, 10], "components": [{"type": "MinimapMarker", "icon": "police"}]}
]})";

class MinimapTest : public test::EngineFixture {
protected:
    Minimap& map() { return *obj("/Hud").getComponent<Minimap>(); }
    // Keyed by scene path so that a test can pick out one marker whatever order the map lists them
    // in. The entries are copies, so a result does not follow later changes and has to be fetched
    // again.
    std::map<std::string, MinimapEntry> byPath() {
        std::map<std::string, MinimapEntry> out;
        for (auto& e : map().markers()) out[e.path] = e;
        return out;
    }
};

TEST_F(MinimapTest, ListsShownMarkersAroundThePlayer) {
    loadScene(kCity);
    auto m = byPath();
    // The city has six markers, one of them on an inactive object.
    EXPECT_EQ(m.size(), 5u) << "the hidden meeting point is not listed";
    EXPECT_EQ(map().centre(), &obj("/Hero/mapArrow"));
    struct Case {
        const char* path;
        glm::vec2 map;
        bool onMap;
    };
    // With the centre at (10, 0, 10) and a radius of 100, Cop1 at z 210 gives (210 - 10) / 100 =
    // 2, beyond the rim, so it is listed but not on the map. The donaldPoint at x -40 gives -50 /
    // 100 = -0.5.
    const Case cases[] = {
        {"/Hero/mapArrow", {0, 0}, true},   {"/vinniePoint", {0, 0.5f}, true},
        {"/donaldPoint", {-0.5f, 0}, true}, {"/Cop1", {0, 2}, false},
        {"/Cop2", {0.5f, 0}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Checked first because operator[] would quietly insert an empty entry for a missing path,
        // and the checks below would then read that.
        ASSERT_TRUE(m.count(c.path));
        EXPECT_NEAR(m[c.path].map.x, c.map.x, 1e-4);
        EXPECT_NEAR(m[c.path].map.y, c.map.y, 1e-4);
        EXPECT_EQ(m[c.path].onMap, c.onMap);
    }
    EXPECT_EQ(m["/donaldPoint"].label, "R");
    EXPECT_EQ(m["/donaldPoint"].color, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(m["/vinniePoint"].world, glm::vec3(10, 0, 60));
    EXPECT_TRUE(m["/Hero/mapArrow"].isPlayer);

    // At x 310 its offset is 300 / 100 = 3. Since keepOnEdge is set, it is pulled in to 1 and
    // counts as on the map, unlike Cop1.
    obj("/alphonsePoint").setActive(true);
    m = byPath();
    ASSERT_TRUE(m.count("/alphonsePoint"));
    EXPECT_TRUE(m["/alphonsePoint"].onMap) << "kept on the rim";
    EXPECT_NEAR(m["/alphonsePoint"].map.x, 1.0f, 1e-4);
}

TEST_F(MinimapTest, MarkerFollowsTheObjectItIsParentedTo) {
    loadScene(kCity);
    GameObject& arrow = obj("/Hero/mapArrow");
    arrow.setParent(&obj("/Cop2"), false);
    // A zero local position puts the arrow exactly on its new parent, at (60, 0, 10). Its path
    // changes with the parent too.
    arrow.transform().setLocalPosition({0, 0, 0});
    auto m = byPath();
    ASSERT_TRUE(m.count("/Cop2/mapArrow"));
    EXPECT_EQ(m["/Cop2/mapArrow"].world, glm::vec3(60, 0, 10));
    // The player's marker now shares Cop2's position, so Cop2's offset from the centre is 0.
    EXPECT_NEAR(m["/Cop2"].map.x, 0.0f, 1e-4) << "the map centres on the player's marker";
}

TEST_F(MinimapTest, RotatingMapPutsTheTargetsFacingUp) {
    loadScene(kCity);
    map().rotateWithTarget = true;
    map().target = &obj("/Hero");
    // Cop2 lies 50 units towards +X, now straight ahead, so it moves from the right to the top at
    // (0, 0.5). The vinniePoint, 50 units towards +Z, ends up on the left.
    obj("/Hero").transform().setEulerAngles({0, 90, 0});  // facing +X
    auto m = byPath();
    EXPECT_NEAR(m["/Cop2"].map.x, 0.0f, 1e-4);
    EXPECT_NEAR(m["/Cop2"].map.y, 0.5f, 1e-4);
    EXPECT_NEAR(m["/vinniePoint"].map.x, -0.5f, 1e-4);
}

TEST_F(MinimapTest, CameraTurnedMapShowsAheadOnScreenAsUp) {
    loadScene(kCity);
    map().rotateWithCamera = true;
    GameObject& eye = engine->createObject("Eye");
    eye.addComponent<Camera>();
    struct Case {
        const char* what;
        glm::vec3 euler;
        const char* marker;
        glm::vec2 at;
    } cases[] = {
        {"looking south, north is behind", {10, 180, 0}, "/vinniePoint", {0, -0.5f}},
        {"looking south, west is to the right", {10, 180, 0}, "/donaldPoint", {0.5f, 0}},
        {"looking east, east is up", {0, 90, 0}, "/Cop2", {0, 0.5f}},
        {"looking north, as the plain map", {0, 0, 0}, "/Cop2", {0.5f, 0}},
        {"looking straight down, north stays up", {90, 0, 0}, "/vinniePoint", {0, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eye.transform().setEulerAngles(c.euler);
        // No frame is run after the turn: the list is worked out from the camera's present
        // direction when asked for.
        auto m = byPath();
        EXPECT_NEAR(m[c.marker].map.x, c.at.x, 1e-3);
        EXPECT_NEAR(m[c.marker].map.y, c.at.y, 1e-3);
    }
}

TEST_F(MinimapTest, RemovedMarkerLeavesTheMap) {
    loadScene(kCity);
    // Returns how many markers were removed from the object. The frame that follows lets the
    // removal finish before the map is read.
    EXPECT_EQ(Minimap::removeMarker(obj("/Cop1")), 1);
    engine->frame();
    obj("/Cop2").getComponent<MinimapMarker>()->remove();
    engine->frame();
    auto m = byPath();
    EXPECT_FALSE(m.count("/Cop1"));
    EXPECT_FALSE(m.count("/Cop2"));
    EXPECT_TRUE(obj("/Cop1").activeSelf()) << "only the marker goes, not the officer";
    // Five markers were shown and two are gone. The alphonsePoint is still hidden and not counted.
    EXPECT_EQ(map().markerCount(), 3);
}

}  // namespace
}  // namespace ct
