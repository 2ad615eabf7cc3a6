/*
 * Plays the real gameplay scene and checks that its levels start cleanly and that the minimap
 * agrees with the missions. Most checks read the list from Minimap::markers() and compare it with
 * scene objects found by path, before and after a step switches them on. The last test works from
 * the level table instead: it reads the objective texts and follows each letter they name to a
 * marker on the map.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <optional>
#include <regex>
#include <set>

#include "mission/DialogScript.h"
#include "mission/GamePlayManager.h"
#include "mission/LevelManager.h"
#include "mission/Levels.h"
#include "mission/MissionObjects.h"
#include "mission/Timer.h"
#include "platform/core/MeshShape.h"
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
        // Emptied so that an error in one level is not reported again under the next.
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
        // Exactly one character, which also rules out an empty label.
        ASSERT_EQ(m->label.size(), 1u);
        EXPECT_TRUE(m->keepOnEdge) << "a far-off point must still show which way it lies";
        // Roode's place and Robert's share the R, told apart by colour as
        // their objectives do ("the R", "the Red R").
        letters.insert(m->label);
        // Drawn on a dark disc: bright enough to read there.
        const float luma = 0.2126f * m->color.r + 0.7152f * m->color.g + 0.0722f * m->color.b;
        // The weights are the Rec. 709 ones for brightness. Pure red gives only 0.21 and fails,
        // while (1, 0.35, 0.35) gives about 0.49 and passes, and still counts as red in the
        // objective test below.
        EXPECT_GT(luma, 0.45f) << m->label;
        // Compares with each colour seen so far, leaving alpha out. The marker's own colour is
        // added only afterwards, or it would be compared with itself at distance 0.
        for (const glm::vec4& c : colours)
            EXPECT_GT(glm::distance(glm::vec3(c), glm::vec3(m->color)), 0.3f);
        colours.push_back(m->color);
    }
    // The parking spot is on the map while the level asks for it, and only then.
    auto onMap = [&](const std::string& path) {
        // Here being in the list at all is what counts; e.onMap is not looked at.
        for (const MinimapEntry& e :
             engine->scene()->find("/HUD/Minimap")->getComponent<Minimap>()->markers())
            if (e.path == path) return true;
        return false;
    };
    EXPECT_FALSE(onMap("/Mission/VinnieGarage"));
    engine->scene()->find("/Mission/VinnieGarage")->setActive(true);
    // No frame is run in between, so markers() has to reflect the active state at the moment of
    // the call.
    EXPECT_TRUE(onMap("/Mission/VinnieGarage"));
}

TEST_F(GamePlaySceneTest, TheBoothIsOnTheMapWhereItStandsFromLevelOneStartUntilTheHeroReachesIt) {
    start(1);
    GamePlayManager& hub = *engine->findObjectOfType<GamePlayManager>();
    Minimap& map = *engine->scene()->find("/HUD/Minimap")->getComponent<Minimap>();
    // Returns a copy of the entry, so it stays valid after later frames and calls to markers();
    // empty when the booth is not listed.
    auto booth = [&]() -> std::optional<MinimapEntry> {
        for (const MinimapEntry& e : map.markers())
            if (e.path == "/Mission/Level1Phone") return e;
        return std::nullopt;
    };
    EXPECT_FALSE(booth()) << "not asked for during the cutscene";
    // Jumps the mission counter ahead instead of playing the cutscene through. The numbers 17, 19
    // and 21 are tied to the order of level 1's steps and must move with it.
    hub.objectiveCount = 17;
    hub.gameControl();  // out of the cutscene, into the street
    engine->runSeconds(1.5);
    ASSERT_EQ(hub.objectiveCount, 19);
    const std::optional<MinimapEntry> e = booth();
    // Must hold before e is dereferenced below.
    ASSERT_TRUE(e);
    EXPECT_TRUE(e->onMap);
    GameObject& phone = *engine->scene()->find("/Mission/Level1Phone");
    EXPECT_EQ(e->world, phone.transform().position());

    hub.gameControl();  // objective confirmed
    // Placed only after the objective is confirmed; confirming and arriving together take the
    // counter from 19 to 21.
    hub.player->transform().setPosition(phone.transform().position());
    engine->runSeconds(0.3);
    EXPECT_EQ(hub.objectiveCount, 21) << "the booth's call ran";
    EXPECT_FALSE(booth()) << "the objective moved on";
    EXPECT_EQ(errors(), "");
}

TEST_F(GamePlaySceneTest, EveryPlaceTheFreeRoamObjectiveNamesIsALetterOnTheMapFromTheStart) {
    start(10);
    std::map<std::string, std::string> letterAt;
    // Keeps only entries that are on the map and carry a letter, so a plain dot or a place out of
    // view is missing from letterAt and fails below.
    for (const MinimapEntry& e :
         engine->scene()->find("/HUD/Minimap")->getComponent<Minimap>()->markers())
        if (e.onMap && !e.label.empty()) letterAt[e.path] = e.label;
    std::set<std::string> letters;
    for (const char* path :
         {"/Levels/Level10/TruckJob/Truck", "/Levels/Level10/TruckJob/Stop1",
          "/Levels/Level10/Goat/Ride", "/Levels/Level10/HazardCourse/StartLine"}) {
        SCOPED_TRACE(path);
        // Checked first because operator[] would quietly add an empty letter for a missing path.
        ASSERT_TRUE(letterAt.count(path));
        // insert reports false for a letter already in the set, which is how two places sharing
        // one are caught.
        EXPECT_TRUE(letters.insert(letterAt[path]).second) << letterAt[path] << " twice";
    }
}

TEST_F(GamePlaySceneTest, EachCarToStealIsADotOnTheMapWhileItStandsForTheTaking) {
    // Unlike the lambda of the same name above, this returns the entry's own onMap flag, so a
    // listed dot that is not shown counts as absent, as does a path not listed.
    auto onMap = [&](const std::string& path) {
        for (const MinimapEntry& e :
             engine->scene()->find("/HUD/Minimap")->getComponent<Minimap>()->markers())
            if (e.path == path) return e.onMap;
        return false;
    };
    for (const char* car : {"/Mission/Level1Car/SportsCar", "/Mission/Level1Car/Sedan",
                            "/Mission/Level2SUV", "/Mission/Level3Car"}) {
        SCOPED_TRACE(car);
        // The level is started afresh for each car, so the one switched on and driven in the last
        // round does not linger.
        start(2);
        GamePlayManager& hub = *engine->findObjectOfType<GamePlayManager>();
        const std::string dot = std::string(car) + "/MapDot";
        EXPECT_FALSE(onMap(dot));  // not yet asked for
        GameObject& c = *engine->scene()->find(car);
        // Switches on the car and every parent up to the root, since an object shows only when its
        // whole chain is active.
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

// Where an objective says "the R in the MiniMap" or "the Red R", the site it
// sends the hero to carries that letter on the map, in that colour, and its
// disc on the street is that colour too. The site is one the objective's step
// switches on, or else one the step run by its OK switches on.
TEST_F(GamePlaySceneTest, EveryLetterAnObjectiveNamesIsOnTheMapAtTheSiteItSendsTheHeroTo) {
    start(2);
    GamePlayManager& hub = *engine->findObjectOfType<GamePlayManager>();
    // Group 1 is the optional colour and group 2 the letter, in either case. "the Red R in the
    // MiniMap" gives "Red" and "R"; "the R in the MiniMap" leaves group 1 empty, and then no
    // colour is checked.
    const std::regex named(R"(the (?:(red|yellow|blue) )?([a-z]) in the minimap)",
                           std::regex::icase);
    // Takes lower-case names. Red and yellow are told apart by green, below 0.4 against above 0.7,
    // and whatever is neither falls to blue, so a colour added to the pattern needs its own line
    // here.
    auto isColour = [](const std::string& name, glm::vec3 c) {
        if (name == "red") return c.r > 0.8f && c.g < 0.4f && c.b < 0.4f;
        if (name == "yellow") return c.r > 0.8f && c.g > 0.7f && c.b < 0.4f;
        return c.b > 0.8f && c.r < 0.7f;  // blue
    };
    // Names of the objects a step switches on, in the order of its actions.
    auto switchedOn = [](const MissionStep& step) {
        std::vector<std::string> names;
        for (const MissionAction& a : step.actions)
            if (a.kind == MissionAction::Kind::On) names.push_back(a.object);
        return names;
    };
    int checked = 0;
    for (const LevelDefinition& level : levelTable(*engine).defined()) {
        // Each objective with the sites it leads to.
        std::vector<std::pair<std::string, std::vector<std::string>>> objectives;
        // A level's opening objective stands outside its steps, so it is paired with the first
        // step.
        if (!level.objective.empty() && !level.steps.empty())
            objectives.push_back({level.objective, switchedOn(level.steps[0])});
        for (size_t i = 0; i < level.steps.size(); ++i)
            for (const MissionAction& a : level.steps[i].actions) {
                if (a.kind != MissionAction::Kind::Objective) continue;
                std::vector<std::string> sites = switchedOn(level.steps[i]);
                // Looks to the next step only when this one switches nothing on. An objective in
                // the last step has no next, so its sites may stay empty, and a letter named there
                // then fails.
                if (sites.empty() && i + 1 < level.steps.size())
                    sites = switchedOn(level.steps[i + 1]);
                objectives.push_back({a.text, sites});
            }
        for (const auto& [text, sites] : objectives) {
            // One objective may name several letters, and each is checked by itself.
            for (std::sregex_iterator m(text.begin(), text.end(), named), end; m != end; ++m) {
                SCOPED_TRACE("level " + std::to_string(level.number) + ": " + text);
                std::string colour = (*m)[1].str(), letter = (*m)[2].str();
                // The cast matters because tolower is undefined for a negative char. Lower case
                // for the colour and upper case for the letter match what isColour and the labels
                // are compared with.
                for (char& ch : colour) ch = char(std::tolower(static_cast<unsigned char>(ch)));
                letter[0] = char(std::toupper(static_cast<unsigned char>(letter[0])));
                // Collects the markers tried, such as " VinniePoint=R", for the failure message,
                // and becomes "ok" at the first site with the right letter.
                std::string found;
                for (const std::string& name : sites) {
                    GameObject& site = missionObject(hub, name);
                    const auto* marker = site.getComponent<MinimapMarker>();
                    // A step may also switch on objects that are not places on the map; those are
                    // passed over.
                    if (!marker) continue;
                    found += " " + name + "=" + marker->label;
                    if (marker->label != letter) continue;
                    if (!colour.empty()) {
                        EXPECT_TRUE(isColour(colour, glm::vec3(marker->color))) << name;
                        const auto* disc = site.getComponent<MeshShape>();
                        ASSERT_NE(disc, nullptr) << name;
                        EXPECT_TRUE(isColour(colour, glm::vec3(disc->color))) << name;
                    }
                    found = "ok";
                    break;
                }
                EXPECT_EQ(found, "ok")
                    << "the letter " << letter << " is not on the map; sites:" << found;
                ++checked;
            }
        }
    }
    // Without this floor the test would pass with nothing checked if the wording of the objectives
    // stopped matching the pattern.
    EXPECT_GE(checked, 3) << "levels 1, 4 and 7 name a letter";
}

}  // namespace
}  // namespace ct
