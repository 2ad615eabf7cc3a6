/*
 * Checks the parser that turns the levels JSON into level definitions, from the shipped table down
 * to single malformed fields. Small texts go straight to LevelTable::parse, and a refusal comes
 * back as a LevelTableError whose message names the place and the field. The accepted cases read
 * the resulting definitions, steps and actions, which are what the mission script plays.
 */
#include <gtest/gtest.h>

#include <string>

#include "mission/LevelTable.h"
#include "mission/Levels.h"
#include "support/EngineFixture.h"

namespace ct::test {
namespace {

// The types are registered, so object and method names are checked too.
class LevelTableTest : public EngineFixture {
protected:
    // One level with `fields` added (or replacing the first ones).
    static std::string oneLevel(const std::string& fields) {
        // The given fields follow the built-in menuPage, so naming it again makes a doubled key.
        // The case with "menuPage": 10 relies on this: its expected error speaks of 10, so the
        // later value has to be the one that is read.
        return R"({"levels": [{"level": 1, "menuPage": 1)" + (fields.empty() ? "" : ", " + fields) +
               "}]}";
    }
    // An accepted text gives an empty string. Only LevelTableError is caught, so another kind of
    // exception fails the test instead of passing for a refusal.
    static std::string errorOf(const std::string& text) {
        try {
            LevelTable::parse(text, "levels.json");
        } catch (const LevelTableError& e) {
            return e.what();
        }
        return "";
    }
};

TEST_F(LevelTableTest, TheShippedLevelsLoadAsTheGameKnowsThem) {
    const LevelTable& t = levelTable(*engine);
    ASSERT_EQ(t.last(), 10);
    EXPECT_EQ(t.at(1).start, LevelStart::Cutscene);
    EXPECT_EQ(t.at(4).kills.then, KillRule::Then::GameControl);
    EXPECT_EQ(t.at(6).kills.unlessOpen, "level6Obj");
    EXPECT_EQ(t.at(10).name, "Free Roam");
    EXPECT_FALSE(t.at(9).nextLevel);
    // Walks whatever the table defines, so a level added to the file is held to the same rule
    // without a change here.
    for (const LevelDefinition& d : t.defined()) {
        SCOPED_TRACE(d.number);
        EXPECT_TRUE(d.defined);
        EXPECT_FALSE(d.steps.empty()) << "every level's objective box leads somewhere";
    }
}

TEST_F(LevelTableTest, NumbersTheFileLeavesOutAreBareLevels) {
    const LevelTable& t = levelTable(*engine);
    // Two numbers above the last level, 10, and one below the first. A lookup outside the table
    // must give usable defaults, not fail.
    for (int n : {11, 30, 0}) {
        const LevelDefinition& d = t.at(n);
        EXPECT_FALSE(d.defined);
        EXPECT_EQ(d.number, n);
        EXPECT_EQ(d.start, LevelStart::Place);
        EXPECT_EQ(d.timeLimit, 300.0f);
        EXPECT_TRUE(d.steps.empty());
        // Compares addresses, not contents: at() has to hand out a stored definition, since a
        // reference taken from one call is still used after the next.
        EXPECT_EQ(&t.at(n), &d) << "asked every frame: the same definition each time";
    }
}

TEST_F(LevelTableTest, AFileThatCannotBeUsedIsRefusedNamingLevelAndField) {
    // Each pair is a text and a fragment its error must contain. Positions in messages count from
    // one, so steps[2][1] is the first action of the second step. An entry is called levels[1] as
    // long as its own number is missing or out of range, and "level 1" once that number is known.
    // A new rule in the parser needs a row here with the smallest text that breaks it.
    const std::pair<std::string, const char*> cases[] = {
        {"{", "levels.json: not valid JSON"},
        {R"({"levels": [], "extra": 1})", "levels.json: extra: unknown field"},
        {R"({"levels": {}})", "levels.json: levels: must be a list"},
        {R"({"levels": [{"menuPage": 1}]})", "levels.json: levels[1]: level: is missing"},
        {R"({"levels": [{"level": 100, "menuPage": 1}]})",
         "levels[1]: level: 100 is outside 1 to 99"},
        {R"({"levels": [{"level": 1}]})", "level 1: menuPage: is missing"},
        {oneLevel(R"("timelimit": 60)"), "level 1: timelimit: unknown field"},
        {oneLevel(R"("timeLimit": 0)"), "level 1: timeLimit: 0 is outside 1 to 3600"},
        {oneLevel(R"("timeLimit": "long")"), "level 1: timeLimit: must be a number of seconds"},
        {oneLevel(R"("menuPage": 10)"), "level 1: menuPage: 10 is outside 1 to 9"},
        {oneLevel(R"("start": "objective")"), "level 1: objective: is needed by start"},
        {oneLevel(R"("objective": "Go")"), "level 1: objective: is shown only by start"},
        {oneLevel(R"("start": "intro")"), "level 1: start: must be one of cutscene, objective"},
        {oneLevel(R"("camera": 1)"), "level 1: camera: must be true or false"},
        {oneLevel(R"("kills": {"count": 3})"), "level 1: kills: needs 'count' and 'then'"},
        {oneLevel(R"("kills": {"count": 0, "then": "LevelComplete"})"),
         "level 1: kills.count: 0 is outside 1 to 1000"},
        {oneLevel(R"("kills": {"count": 3, "then": "win"})"),
         "level 1: kills.then: must be one of"},
        {oneLevel(R"("kills": {"count": 3, "then": "gameControl", "unlessOpen": "level6Ob"})"),
         "level 1: kills.unlessOpen: 'level6Ob' is no reference field"},
        {oneLevel(R"("sites": {"finish": true, "bay": true})"),
         "level 1: sites.bay: unknown field"},
        {oneLevel(R"("sites": {"truck": "three"})"), "level 1: sites.truck: must be one of"},
        {oneLevel(R"("reward": -5)"), "level 1: reward: -5 is outside 0 to 1000000"},
        {oneLevel(R"("reward": 50, "steps": [["complete"]])"),
         "level 1: reward: is paid by no \"reward\" step"},
        {oneLevel(R"("steps": {})"), "level 1: steps: must be a list of steps"},
        {oneLevel(R"("steps": [["hideObjective"], ["hideObjectve"]])"),
         "level 1: steps[2][1]: unknown action 'hideObjectve'"},
        {oneLevel(R"("steps": [[{"on": "vinniePont"}]])"),
         "level 1: steps[1][1].on: 'vinniePont' is no reference field"},
        {oneLevel(R"("steps": [[{"off": "arrow[x]"}]])"),
         "level 1: steps[1][1].off: 'arrow[x]' is not FIELD[INDEX]"},
        {oneLevel(R"("steps": [[{"delay": "gameContrl", "after": 2}]])"),
         "level 1: steps[1][1].delay: 'gameContrl' is no method of GamePlayManager"},
        {oneLevel(R"("steps": [[{"delay": "gameControl"}]])"),
         "level 1: steps[1][1]: a delay needs"},
        {oneLevel(R"("steps": [[{"fade": -1}]])"),
         "level 1: steps[1][1].fade: -1 is outside 0 to 60"},
        {oneLevel(R"("steps": [[{"line": "Bobby: Hi", "objective": "Go"}]])"),
         "level 1: steps[1][1]: holds more than one action"},
        {oneLevel(R"("steps": [{"runsOn": true}])"), "level 1: steps[1]: needs 'do'"},
        {oneLevel(R"("steps": [{"runsOn": true, "do": [], "then": 1}])"),
         "level 1: steps[1].then: unknown field"},
        {R"({"levels": [{"level": 1, "menuPage": 1}, {"level": 1, "menuPage": 1}]})",
         "levels.json: level 1: defined twice"},
        {R"({"levels": [{"level": 1, "menuPage": 1}, {"level": 3, "menuPage": 1}]})",
         "levels.json: level 2: missing"},
    };
    for (const auto& [text, expected] : cases) {
        const std::string error = errorOf(text);
        // An accepted text yields an empty error, in which no expected fragment can be found, so
        // wrongly accepting a file fails here too and is printed as "(accepted)".
        EXPECT_NE(error.find(expected), std::string::npos)
            << text << "\n  gave: " << (error.empty() ? "(accepted)" : error);
    }
}

TEST_F(LevelTableTest, StepsReadAsTheScriptRunsThem) {
    // Covers both ways to write a step: a plain list of actions, and an object with "runsOn" and
    // "do". The objects come in three forms as well, a field name, a field with an index, and a
    // scene path.
    const LevelTable t = LevelTable::parse(oneLevel(R"("reward": 70, "steps": [
            ["hideObjective", {"on": "vinniePoint"}, {"off": "arrow[0]"}, {"on": "/Levels/X"}],
            {"runsOn": true, "do": [{"line": "Bobby: Go"}, {"delay": "gameControl", "after": 1.4}]},
            [{"fade": 1.5}, "reward", "unlockHero", "questionPanel", "save", "complete"]])"),
                                           "levels.json");
    using K = MissionAction::Kind;
    const auto& s = t.at(1).steps;
    // Stops the test when the count is off, because the lines below index into the steps and their
    // actions.
    ASSERT_EQ(s.size(), 3u);
    // A step written as a plain list has no place for the flag, so it must come out false.
    EXPECT_FALSE(s[0].runsOn);
    EXPECT_TRUE(s[1].runsOn);
    ASSERT_EQ(s[0].actions.size(), 4u);
    EXPECT_EQ(s[0].actions[1].kind, K::On);
    EXPECT_EQ(s[0].actions[1].object, "vinniePoint");
    EXPECT_EQ(s[0].actions[2].object, "arrow[0]");
    EXPECT_EQ(s[0].actions[3].object, "/Levels/X");
    EXPECT_EQ(s[1].actions[1].kind, K::Delay);
    // The delay keeps the method's name as text and its wait in seconds, so the "after" value of
    // 1.4 is read from a different member than the name.
    EXPECT_EQ(s[1].actions[1].text, "gameControl");
    EXPECT_FLOAT_EQ(s[1].actions[1].seconds, 1.4f);
    EXPECT_EQ(s[2].actions[1].kind, K::AddCash);
    // The word "reward" in a step carries no sum. The parser copies the level's own "reward"
    // field, 70 here, into the action, so the script needs no second lookup when it pays.
    EXPECT_EQ(s[2].actions[1].amount, 70) << "the reward step pays the level's reward";
    EXPECT_EQ(s[2].actions.back().kind, K::Complete);
}

TEST_F(LevelTableTest, AMissingFileIsNamed) {
    try {
        LevelTable::load("/nonexistent/levels.json");
        // Without this a load that throws nothing would pass, since the only check sits in the
        // catch block.
        FAIL() << "loaded";
    } catch (const LevelTableError& e) {
        // The whole message is compared, not a fragment as in the parse cases, so the full path
        // has to stand in front.
        EXPECT_EQ(std::string(e.what()), "/nonexistent/levels.json: no such file");
    }
}

}  // namespace
}  // namespace ct::test
