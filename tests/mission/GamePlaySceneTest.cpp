#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>

#include "mission/DialogScript.h"
#include "mission/GamePlayManager.h"
#include "mission/LevelManager.h"
#include "mission/Timer.h"
#include "platform/ui/Minimap.h"
#include "platform/ui/MinimapMarker.h"
#include "support/GamePlaySceneFixture.h"

namespace ct {
namespace {

using GC = GameConstants;

class GamePlaySceneTest : public test::GamePlaySceneFixture {};

TEST_F(GamePlaySceneTest, EveryLevelStartsWithoutAnErrorLine) {
    for (int level = 1; level <= 10; ++level) {
        SCOPED_TRACE(level);
        start(level);
        engine->runFrames(5);
        EXPECT_EQ(errors(), "");
        engine->log().clear();
    }
}

TEST_F(GamePlaySceneTest, MeetingPointsTheBoothAndTheParkingSpotEachHaveTheirOwnReadableLetter) {
    start(2);
    std::set<std::string> letters;
    std::vector<glm::vec4> colours;
    for (const char* path :
         {"/Mission/VinniePoint", "/Mission/DonaldPoint", "/Mission/AlphonsePoint",
          "/Mission/VinnieGarage", "/Mission/Level1Phone"}) {
        SCOPED_TRACE(path);
        GameObject* o = engine->scene()->find(path);
        ASSERT_NE(o, nullptr);
        auto* m = o->getComponent<MinimapMarker>();
        ASSERT_NE(m, nullptr);
        ASSERT_EQ(m->label.size(), 1u);
        EXPECT_TRUE(m->keepOnEdge) << "a far-off point must still show which way it lies";
        EXPECT_TRUE(letters.insert(m->label).second) << m->label << " twice";
        // Drawn on a dark disc: bright enough to read there.
        const float luma = 0.2126f * m->color.r + 0.7152f * m->color.g + 0.0722f * m->color.b;
        EXPECT_GT(luma, 0.45f) << m->label;
        for (const glm::vec4& c : colours)
            EXPECT_GT(glm::distance(glm::vec3(c), glm::vec3(m->color)), 0.3f);
        colours.push_back(m->color);
    }
    // The parking spot is on the map while the level asks for it, and only then.
    auto onMap = [&](const std::string& path) {
        for (const MinimapEntry& e :
             engine->scene()->find("/HUD/Minimap")->getComponent<Minimap>()->markers())
            if (e.path == path) return true;
        return false;
    };
    EXPECT_FALSE(onMap("/Mission/VinnieGarage"));
    engine->scene()->find("/Mission/VinnieGarage")->setActive(true);
    EXPECT_TRUE(onMap("/Mission/VinnieGarage"));
}

TEST_F(GamePlaySceneTest, TheBoothIsOnTheMapWhereItStandsFromLevelOneStartUntilTheHeroReachesIt) {
    start(1);
    GamePlayManager& hub = *engine->findObjectOfType<GamePlayManager>();
    Minimap& map = *engine->scene()->find("/HUD/Minimap")->getComponent<Minimap>();
    auto booth = [&]() -> std::optional<MinimapEntry> {
        for (const MinimapEntry& e : map.markers())
            if (e.path == "/Mission/Level1Phone") return e;
        return std::nullopt;
    };
    EXPECT_FALSE(booth()) << "not asked for during the cutscene";
    hub.objectiveCount = 17;
    hub.gameControl();  // out of the cutscene, into the street
    engine->runSeconds(1.5);
    ASSERT_EQ(hub.objectiveCount, 19);
    const std::optional<MinimapEntry> e = booth();
    ASSERT_TRUE(e);
    EXPECT_TRUE(e->onMap);
    GameObject& phone = *engine->scene()->find("/Mission/Level1Phone");
    EXPECT_EQ(e->world, phone.transform().position());

    hub.gameControl();  // objective confirmed
    hub.player->transform().setPosition(phone.transform().position());
    engine->runSeconds(0.3);
    EXPECT_EQ(hub.objectiveCount, 21) << "the booth's call ran";
    EXPECT_FALSE(booth()) << "the objective moved on";
    EXPECT_EQ(errors(), "");
}

TEST_F(GamePlaySceneTest, EveryPlaceTheFreeRoamObjectiveNamesIsALetterOnTheMapFromTheStart) {
    start(10);
    std::map<std::string, std::string> letterAt;
    for (const MinimapEntry& e :
         engine->scene()->find("/HUD/Minimap")->getComponent<Minimap>()->markers())
        if (e.onMap && !e.label.empty()) letterAt[e.path] = e.label;
    std::set<std::string> letters;
    for (const char* path :
         {"/Levels/Level10/TruckJob/Truck", "/Levels/Level10/TruckJob/Stop1",
          "/Levels/Level10/Goat/Ride", "/Levels/Level10/HazardCourse/StartLine"}) {
        SCOPED_TRACE(path);
        ASSERT_TRUE(letterAt.count(path));
        EXPECT_TRUE(letters.insert(letterAt[path]).second) << letterAt[path] << " twice";
    }
}

TEST_F(GamePlaySceneTest, EachCarToStealIsADotOnTheMapWhileItStandsForTheTaking) {
    auto onMap = [&](const std::string& path) {
        for (const MinimapEntry& e :
             engine->scene()->find("/HUD/Minimap")->getComponent<Minimap>()->markers())
            if (e.path == path) return e.onMap;
        return false;
    };
    for (const char* car : {"/Mission/Level1Car/SportsCar", "/Mission/Level1Car/Sedan",
                            "/Mission/Level2SUV", "/Mission/Level3Car"}) {
        SCOPED_TRACE(car);
        start(2);
        GamePlayManager& hub = *engine->findObjectOfType<GamePlayManager>();
        const std::string dot = std::string(car) + "/MapDot";
        EXPECT_FALSE(onMap(dot));  // not yet asked for
        GameObject& c = *engine->scene()->find(car);
        for (GameObject* o = &c; o; o = o->parent()) o->setActive(true);
        engine->frame();
        EXPECT_TRUE(onMap(dot));  // held at the map's rim when far off
        // While he drives it the dot would sit under his own marker; out again, it is back.
        hub.activeCar = &c;
        hub.enterCar();
        engine->frame();
        EXPECT_FALSE(onMap(dot));
        hub.exitCar();
        engine->frame();
        EXPECT_TRUE(onMap(dot));
        EXPECT_EQ(errors(), "");
        engine->log().clear();
    }
}

}  // namespace
}  // namespace ct
