#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "mission/GameLevels.h"
#include "mission/LevelManager.h"
#include "mission/Levels.h"
#include "mission/Timer.h"
#include "platform/core/FileRead.h"
#include "support/HubFixture.h"

namespace ct::test {
namespace {

using GC = GameConstants;

// Level 11 added the way a new level is: one more definition in the level
// file, and its objects in the scene (its root, its starting point, a drop
// point). No script knows its number.
const char* kLevel11 = R"({"level": 11, "name": "Test Run", "menuPage": 3, "timeLimit": 90,
    "start": "objective", "objective": "Reach the Drop Point", "camera": true,
    "nextLevel": false, "reward": 250,
    "steps": [["hideObjective", {"on": "/Levels/Level11/Drop"}], ["reward", "save", "complete"]]})";

const char* kLevel11Objects = R"(,
  {"name": "Levels", "children": [{"name": "Level11", "active": false, "children": [
    {"name": "Drop", "tag": "dest", "active": false, "position": [20, 0, 0], "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2], "center": [0, 1, 0]},
      {"type": "DestinationPoint"}]}]}]},
  {"name": "StartingPoints", "children": [{"name": "Start11", "position": [5, 0, 3], "rotation": [0, 90, 0]}]},
  {"name": "Level", "components": [{"type": "LevelManager", "gpm": "/Hub",
    "levels": [null, null, null, null, null, null, null, null, null, null, "/Levels/Level11"],
    "startingPoints": [null, null, null, null, null, null, null, null, null, null,
                       "/StartingPoints/Start11"]}]},
  {"name": "Cam", "active": false},
  {"name": "Clock", "components": [{"type": "Text"}, {"type": "Timer", "gpm": "/Hub", "text": "/Clock"}]})";

class FixtureLevelTest : public HubFixture {
protected:
    // The shipped levels with level 11 added, as the engine's level table.
    void addLevel11() {
        std::string text, error;
        ASSERT_EQ(readRegularFile(assetsDir() + "/levels.json", text, error), FileRead::Ok);
        nlohmann::json file = nlohmann::json::parse(text);
        file["levels"].push_back(nlohmann::json::parse(kLevel11));
        useLevelTable(*engine, LevelTable::parse(file.dump(), "levels.json"));
    }
    // The hub scene with level 11's objects, started at level 11.
    void start() {
        GC::activeLevel = 11;
        std::string scene = hubScene(kLevel11Objects);
        const std::string hub = R"("player": "/Player",)";
        scene.replace(scene.find(hub), hub.size(),
                      hub + R"( "lm": "/Level", "time": "/Clock", "mainCam": "/Cam",)");
        loadScene(scene);
        engine->frame(0.0);
    }
    std::string objective() { return obj("/ObjBox/Text").getComponent<Text>()->text; }
};

TEST_F(FixtureLevelTest, LevelElevenFromOneDefinitionStartsShowsItsObjectiveAndIsWon) {
    addLevel11();
    engine->prefs().setInt(GC::unlockedLevels, 11);
    start();
    EXPECT_EQ(gameLevels(), 11);

    // It starts: its objects, the camera, its clock, the hero at its starting point.
    EXPECT_TRUE(on("/Levels/Level11"));
    EXPECT_TRUE(on("/Cam"));
    EXPECT_EQ(obj("/Player").transform().position(), glm::vec3(5, 0, 3));
    EXPECT_EQ(obj("/Clock").getComponent<Text>()->text, "1:30");
    EXPECT_FALSE(on("/NextBtn")) << "its definition offers no next level";
    // Its objective shows.
    EXPECT_TRUE(on("/ObjBox"));
    EXPECT_EQ(objective(), "Reach the Drop Point");

    // Confirming it opens the drop point; reaching that wins the level.
    gpm().gameControl();
    EXPECT_FALSE(on("/ObjBox"));
    ASSERT_TRUE(on("/Levels/Level11/Drop"));
    obj("/Player").transform().setPosition({20, 0, 0});
    steps(2);
    EXPECT_TRUE(on("/CompletePanel"));
    EXPECT_EQ(savedPref(GC::currency), 250);
    EXPECT_EQ(pref(GC::unlockedLevels), 12);
    EXPECT_EQ(GC::activeLevel, 12);
    EXPECT_EQ(errors(), "");
}

TEST_F(FixtureLevelTest, WithoutItsDefinitionLevelElevenOnlyPlacesTheHero) {
    start();
    EXPECT_EQ(gameLevels(), 10) << "the level file says how many levels there are, not the scene";
    EXPECT_TRUE(on("/Levels/Level11"));
    EXPECT_EQ(obj("/Player").transform().position(), glm::vec3(5, 0, 3));
    EXPECT_FALSE(on("/Cam"));
    EXPECT_FALSE(on("/ObjBox"));
    EXPECT_EQ(obj("/Clock").getComponent<Text>()->text, "5:00");
    gpm().gameControl();
    EXPECT_FALSE(on("/Levels/Level11/Drop")) << "no story to run";
    EXPECT_EQ(errors(), "");
}

}  // namespace
}  // namespace ct::test
