/*
 * Feeds text lines to the console and checks the one-line JSON answers together with what the
 * lines did to a live engine. A test component with many field types is registered, a scene using
 * it is loaded, and ok() and err() send a line and unwrap its value or its error. Both go through
 * answer(), which checks the form of the reply. Within a test the lines share one scene, so their
 * order matters: later answers often build on what earlier lines wrote.
 */
#include "platform/console/Console.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/anim/Animator.h"
#include "platform/console/Globals.h"
#include "platform/prefs/Prefs.h"
#include "support/EngineFixture.h"

namespace fs = std::filesystem;

namespace ct {
namespace {

// A small script type with one field of each kind the console must walk.
class Gauge : public Component {
public:
    int count = 0;
    int ticks = 0;
    float level = 0.0f;
    bool armed = false;
    std::string label = "idle";
    glm::vec3 offset{0.0f};
    std::vector<int> marks;
    Ref<GameObject> panel;
    Ref<GameObject> spare;
    std::vector<Ref<GameObject>> arrow;
    Ref<Gauge> peer;

    void update() override {
        // Counts the frames run while armed, which gives the until and hash tests a value that
        // changes with each frame.
        if (armed) ++ticks;
    }
    void bump() { ++count; }
    // Returns the new total, so a call's answer shows both the returned value and the change.
    int add(int n) { return count += n; }
    void rename(std::string s) { label = std::move(s); }
    // The scene never sets spare, so calling this goes through an empty reference.
    void useSpare() { spare->setActive(true); }

    // The names given here are the ones that scene files and console addresses use. A member left
    // out would be unknown to both.
    static void reflect(TypeBuilder<Gauge>& t) {
        t.field("count", &Gauge::count)
            .field("ticks", &Gauge::ticks)
            .field("level", &Gauge::level)
            .field("armed", &Gauge::armed)
            .field("label", &Gauge::label)
            .field("offset", &Gauge::offset)
            .field("marks", &Gauge::marks)
            .field("panel", &Gauge::panel)
            .field("spare", &Gauge::spare)
            .field("arrow", &Gauge::arrow)
            .field("peer", &Gauge::peer);
        t.method("bump", &Gauge::bump)
            .method("add", &Gauge::add)
            .method("rename", &Gauge::rename)
            .method("useSpare", &Gauge::useSpare);
    }
};

// Only Hub's Gauge is on an active object, so a plain @Gauge means that one; the Gauge on Other is
// there to make the address ambiguous once it is switched on. A1 and A2 share a tag but only A1 is
// active, and spare is left out so that it stays empty.
const char* kScene = R"({"name": "Fix", "objects": [
  {"name": "Hub", "tag": "Boss", "position": [1, 2, 3],
   "components": [{"type": "Gauge", "level": 0.9, "offset": [0, 0, 0.25], "marks": [10, 20],
                   "panel": "/Hub/Panel", "arrow": ["/A1", "/A2"], "peer": "/Other"}],
   "children": [{"name": "Panel", "active": false}]},
  {"name": "A1", "tag": "Arrow"},
  {"name": "A2", "tag": "Arrow", "active": false},
  {"name": "Other", "active": false, "components": [{"type": "Gauge", "label": "other"}]}
]})";

int testLives = 3;

class ConsoleTest : public test::EngineFixture {
protected:
    void SetUp() override {
        // The type has to be known before a scene that names it is loaded.
        types().add<Gauge>("Gauge");
        // The process id and the test's name keep parallel runs from sharing a folder.
        assets = fs::temp_directory_path() /
                 ("ct_console_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(assets / "scenes");
        std::ofstream(assets / "scenes" / "Mini.json")
            << R"({"name": "Mini", "objects": [{"name": "Lone", "tag": "Arrow"}]})";
        // A string for the integer field count makes this file fail to load.
        std::ofstream(assets / "scenes" / "Broken.json")
            << R"({"name": "Broken", "objects": [{"name": "Bad", "components": [{"type": "Gauge", "count": "x"}]}]})";
        // An engine is built from config, so the folder is filled in before the base class sets
        // up.
        config.assetsDir = assets.string();
        EngineFixture::SetUp();
        loadScene(kScene);
        // The variable outlives each test, so it is put back before its address is registered.
        testLives = 3;
        globals().add("testLives", &testLives);
        console = std::make_unique<Console>(*engine);
    }
    void TearDown() override {
        // The console refers to the engine and so goes first. The global is unregistered after it,
        // and the files are deleted last.
        console.reset();
        globals().remove("testLives");
        EngineFixture::TearDown();
        fs::remove_all(assets);
    }

    // The answer of a line that must succeed.
    Json ok(const std::string& line) {
        Json a = answer(line);
        // A failed check does not stop the test; the line and its full answer are printed to show
        // which command it was.
        EXPECT_TRUE(a["ok"].get<bool>()) << line << " -> " << a.dump();
        // Commands that return nothing compare equal to nullptr, because a missing value is read
        // as null.
        return a.value("value", Json());
    }
    // The error of a line that must fail.
    std::string err(const std::string& line) {
        Json a = answer(line);
        EXPECT_FALSE(a["ok"].get<bool>()) << line << " -> " << a.dump();
        return a.value("error", std::string());
    }
    // Runs the line through the text interface: exactly one line of JSON.
    Json answer(const std::string& line) {
        std::string out = console->execute(line);
        // A reader that takes one answer per line would lose step if a reply held a line break.
        EXPECT_EQ(out.find('\n'), std::string::npos) << out;
        // With exceptions turned off, bad JSON comes back as a discarded value that can be tested.
        Json a = Json::parse(out, nullptr, false);
        EXPECT_FALSE(a.is_discarded()) << out;
        // A made-up failure stands in for the unreadable reply, so that ok() and err() can still
        // look up "ok" without an exception.
        if (a.is_discarded()) return Json{{"ok", false}, {"error", "not JSON"}};
        return a;
    }
    Gauge& hub() { return *obj("/Hub").getComponent<Gauge>(); }

    fs::path assets;
    std::unique_ptr<Console> console;
};

TEST_F(ConsoleTest, ScriptOfCommandsAnswersOneJsonLineEach) {
    // Whole answers are compared here, including the order of the keys and the way numbers are
    // written. The lines build on each other: count is set to 4, so add 2 answers 6. The name of
    // the scene is "Test", not the "Fix" written in kScene.
    const std::vector<std::pair<std::string, std::string>> script = {
        {"get time.scale", R"({"ok":true,"value":1})"},
        {"bogus", R"({"ok":false,"error":"unknown command 'bogus'"})"},
        {"scene", R"({"ok":true,"value":"Test"})"},
        {"set @Gauge.count 4", R"({"ok":true,"value":4})"},
        {"get @Gauge.level", R"({"ok":true,"value":0.9})"},
        {"get /Hub.position", R"({"ok":true,"value":{"x":1,"y":2,"z":3}})"},
        {"frames", R"({"ok":false,"error":"usage: frames N"})"},
        {"find Arrow", R"({"ok":true,"value":["/A1"]})"},
        {"call @Gauge.add 2", R"({"ok":true,"value":6})"},
        // A rename answers with the new name, though the old path finds nothing now.
        {"set /A1.name \"Bob\"", R"({"ok":true,"value":"Bob"})"},
        {"get /Bob.name", R"({"ok":true,"value":"Bob"})"},
    };
    for (auto& [line, expected] : script) EXPECT_EQ(console->execute(line), expected) << line;
}

TEST_F(ConsoleTest, BadLinesAnswerAnErrorAndTheConsoleReadsOn) {
    // Each line is paired with a part of the error it must give. Several numbers sit just past a
    // limit: 4294967297 is 2^32 + 1 and would become 1 if it were cut to 32 bits, 1e39 is too big
    // for a float and 1e400 too big for a double. None of the lines may succeed, since the checks
    // after the loop expect an untouched scene.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "empty line"},
        {"   ", "empty line"},
        {"bogus 1 2", "unknown command 'bogus'"},
        {"scene extra", "usage: scene"},
        {"frames", "usage: frames N"},
        {"frames 1e12", "from 0 to 1000000"},
        {"frames -1", "from 0 to"},
        {"frames 2.5", "whole number"},
        {"frames abc", "must be a number"},
        {"wait 1e400", "1e400"},
        {"wait 99999999", "from 0 to 3600"},
        {"get", "usage: get ADDR"},
        {"get Hub", "expected @Type"},
        {"get @", "missing type name"},
        {"get @Nope", "no component type 'Nope'"},
        {"get @Gauge#", "empty object name"},
        {"get @Gauge#Nobody", "no Gauge on an object named 'Nobody'"},
        {"get @Gauge.nothing", "has no member, component or field 'nothing'"},
        {"get @Gauge..count", "empty member name"},
        {"get /Hub/Missing", "no object at that path"},
        {"get @Gauge.arrow[5]", "past the end"},
        {"get @Gauge.arrow[x]", "'x' is not a valid index"},
        {"get @Gauge.arrow[99999999999]", "not a valid index"},
        {"get @Gauge.arrow[0", "missing ']'"},
        {"get @Gauge.count[0]", "is not an array"},
        {"get @Gauge.count.x", "has no member 'x'"},
        {"get @Gauge.spare.active", "'@Gauge.spare' is not set"},
        {"get time.later", "time has only"},
        {"get global.nope", "no global named 'nope'"},
        {"get pref.", "empty preference key"},
        {"set @Gauge.count", "usage: set ADDR VALUE"},
        {"set @Gauge.count \"many\"", "expected an integer"},
        {"set @Gauge.count 1e12", "expected an integer"},
        {"set @Gauge.count 4294967297", "expected an integer"},
        {"set @Gauge.marks [1,4294967297]", "element 1: expected an integer"},
        {"set @Gauge.armed 3", "expected true or false"},
        {"set @Gauge.offset [1,2]", "expected an array of 3 numbers"},
        {"set @Gauge.panel /Nowhere", "no object at '/Nowhere'"},
        {"set @Gauge.label \"open", "unterminated quoted string"},
        {"set @Gauge.marks [1,2", "unterminated bracket"},
        {"set @Gauge.marks [1,,2]", "is not a valid value"},
        {"set /Hub.active maybe", "/Hub.active: expected true or false"},
        {"set /Hub.name \"a/b\"", "without '/'"},
        {"set /Hub.name \"a\\u0000b\"", "without '/' or NUL"},
        {"set /Hub.position [1,2,1e39]", "out of range"},
        {"set /Hub 3", "read-only"},
        {"set time.now 3", "read-only"},
        {"set time.scale -1", "from 0 to 100"},
        {"set pref.k 1.5", "expects an integer"},
        {"set global.testLives true", "expects an integer"},
        {"call", "usage: call"},
        {"call @Gauge", "needs ADDR.method"},
        {"call @Gauge.nosuch", "no method 'nosuch'"},
        {"call @Gauge.add", "needs an integer"},
        {"call @Gauge.add x", "expected an integer argument"},
        {"call @Gauge.add 1 2", "at most one argument"},
        {"call @Gauge.add 4294967297", "expected an integer argument"},
        {"call @Gauge.bump 3", "takes no argument"},
        {"call @Gauge.count.bump", "is a value, not an object"},
        {"call @Gauge.useSpare", "Gauge.spare is not set"},
        {"until @Gauge.count >< 3", "OP must be"},
        {"until @Gauge.count > abc", "needs a number"},
        {"until @Gauge.count", "usage: until"},
        {"until @Gauge.count == 1 -1", "S must be"},
        {"move /Hub 1 2", "usage: move"},
        {"move /Hub 1 2 z", "Z must be a number"},
        {"move /Hub /Nowhere", "no object at that path"},
        {"move /Hub /A1 1 2", "usage: move"},
        {"move /Hub/Nowhere 1 2 3", "no object at that path"},
        {"move @Gauge.count 1 2 3", "does not name an object"},
        {"find", "usage: find TAG"},
        {"load NoSuchScene", "NoSuchScene"},
        {"load ../../etc/passwd", "not a plain name"},
        {"press /Hub", "press needs the UI module, which this build does not have yet"},
        {"buttons", "UI module"},
        {"key escape", "input module"},
        {"axis Horizontal 1", "input module"},
        {"events", "analytics module"},
        {"ads", "ads module"},
        {"adfill interstitial on", "ads module"},
        {"adresult Finished", "ads module"},
        {"get \xff\xfe", "expected @Type"},
        // Deep enough to overflow the stack of anything walking the value recursively.
        {"until time.now == " + std::string(18000, '[') + std::string(18000, ']') + " 0",
         "nested deeper than 256 levels"},
        {"set @Gauge.marks " + std::string(300, '[') + std::string(300, ']'),
         "nested deeper than 256"},
    };
    for (auto& [line, fragment] : cases) {
        std::string e = err(line);
        // Only a fragment is looked for, so the rest of a message can be reworded without changing
        // the table.
        EXPECT_NE(e.find(fragment), std::string::npos) << "line: " << line << "\nerror: " << e;
    }
    // Nothing above changed the scene, and the console still answers.
    EXPECT_EQ(ok("get @Gauge.count"), 0);
    // Two plain lines must still work after all the failures, the deeply nested ones included.
    EXPECT_EQ(ok("scene"), "Test");
}

TEST_F(ConsoleTest, AddressesWalkTheReflectionTables) {
    // Nothing here writes, so the rows do not depend on their order. The float 0.9 has to read
    // back as 0.9 and not as the nearby double it is stored as. Panel sits at local zero, so its
    // world position is that of Hub. An empty reference and an unknown preference both read as
    // null.
    const std::vector<std::pair<std::string, Json>> cases = {
        {"@Gauge.count", 0},
        {"@Gauge#Hub.label", "idle"},
        {"@Gauge#Other.label", "other"},  // by name, even on an inactive object
        {"@Gauge.level", 0.9},
        {"@Gauge.offset.z", 0.25},
        {"@Gauge.marks[1]", 20},
        {"@Gauge.panel", "/Hub/Panel"},
        {"@Gauge.panel.active", false},
        {"@Gauge.panel.name", "Panel"},
        {"@Gauge.arrow[0].active", true},
        {"@Gauge.arrow[1]", "/A2"},
        {"@Gauge.arrow[1].activeSelf", false},
        {"@Gauge.peer", "/Other"},
        {"@Gauge.peer.label", "other"},
        {"@Gauge.peer.enabled", true},
        {"@Gauge.active", true},  // a component falls back to its object's members
        {"@Gauge.tag", "Boss"},
        {"@Gauge.spare", nullptr},
        {"/Hub", "/Hub"},
        {"/Hub/Panel", "/Hub/Panel"},
        {"/Hub.position", Json{{"x", 1}, {"y", 2}, {"z", 3}}},
        {"/Hub.position.y", 2},
        {"/Hub/Panel.position", Json{{"x", 1}, {"y", 2}, {"z", 3}}},
        {"/Hub/Panel.localPosition.x", 0},
        {"/Hub/Panel.activeSelf", false},
        {"/Hub.tag", "Boss"},
        {"/Hub.layer", 0},
        {"/Hub.Gauge.count", 0},  // a component type as a segment
        {"/Hub.label", "idle"},   // a field of one of the object's components
        {"/Hub.Gauge.panel.active", false},
        {"global.testLives", 3},
        {"pref.missing", nullptr},
        {"time.scale", 1},
    };
    for (auto& [address, expected] : cases) EXPECT_EQ(ok("get " + address), expected) << address;

    // An address that stops at the component answers with its fields as one object, with
    // references given as paths.
    Json whole = ok("get @Gauge");
    EXPECT_EQ(whole["label"], "idle");
    EXPECT_EQ(whole["arrow"], Json({"/A1", "/A2"}));

    // Only active components count for @Type, so a second one makes it ambiguous.
    ok("set /Other.active true");
    EXPECT_NE(err("get @Gauge.count").find("2 active Gauge components"), std::string::npos);
    // Naming the object settles which Gauge is meant, even while two are active.
    EXPECT_EQ(ok("get @Gauge#Hub.count"), 0);
    ok("set /Other.active false");
    // Other is off again, so hiding Hub leaves no active Gauge at all.
    ok("set /Hub.active false");
    EXPECT_NE(err("get @Gauge").find("no active Gauge"), std::string::npos);
}

TEST_F(ConsoleTest, SetThenGetRoundTrips) {
    struct Case {
        std::string address, value;
        Json expected;
    };
    // The rows run in order on one scene, and some rely on those before: marks becomes [4, 5, 6]
    // and then gets 99 at index 2, and position becomes (4, 5, 6) before its x turns to -1.5. Once
    // enabled is false, @Gauge still finds the component, so being disabled does not hide it as an
    // inactive object would.
    const std::vector<Case> cases = {
        {"@Gauge.count", "7", 7},
        {"@Gauge.count", "-3", -3},
        {"@Gauge.label", "\"two words\"", "two words"},
        {"@Gauge.label", "bare", "bare"},
        {"@Gauge.label", "\"\"", ""},
        {"@Gauge.level", "0.25", 0.25},
        {"@Gauge.level", "3", 3},
        {"@Gauge.armed", "true", true},
        {"@Gauge.offset", "[1, 2, 3]", Json{{"x", 1}, {"y", 2}, {"z", 3}}},
        {"@Gauge.offset.y", "5", 5},
        {"@Gauge.marks", "[4, 5, 6]", Json({4, 5, 6})},
        {"@Gauge.marks[2]", "99", 99},
        {"@Gauge.panel", "/A1", "/A1"},
        {"@Gauge.panel", "@Gauge#Other", "/Other"},
        {"@Gauge.arrow[0]", "/Other", "/Other"},
        {"@Gauge.peer", "null", nullptr},
        {"@Gauge.enabled", "false", false},
        {"/Hub.position", R"({"x": 4, "y": 5, "z": 6})", Json{{"x", 4}, {"y", 5}, {"z", 6}}},
        {"/Hub.position.x", "-1.5", -1.5},
        {"/Hub.tag", "Player", "Player"},
        {"/Hub.layer", "8", 8},
        {"global.testLives", "9", 9},
        {"pref.coins", "12", 12},
        {"time.scale", "0", 0},
        {"time.scale", "0.5", 0.5},
    };
    for (auto& c : cases) {
        // The answer to set is the value after the write, so it has to match what get says next.
        EXPECT_EQ(ok("set " + c.address + " " + c.value), c.expected) << c.address;
        EXPECT_EQ(ok("get " + c.address), c.expected) << c.address;
    }
    // The writes reached the very variables the game reads.
    Gauge& g = hub();
    // The last of the three writes to label was the quoted empty string.
    EXPECT_EQ(g.label, "");
    EXPECT_FLOAT_EQ(g.level, 3.0f);
    EXPECT_EQ(g.marks, (std::vector<int>{4, 5, 99}));
    EXPECT_EQ(g.arrow[0].get(), &obj("/Other"));
    EXPECT_FALSE(g.enabled());
    // Writing x alone must leave the y and z from the row before.
    EXPECT_EQ(obj("/Hub").transform().position(), glm::vec3(-1.5f, 5, 6));
    EXPECT_EQ(testLives, 9);
    EXPECT_EQ(engine->prefs().getInt("coins", 0), 12);
    EXPECT_FLOAT_EQ(engine->timeScale(), 0.5f);

    // Setting active goes through setActive, so the object wakes as the game would show it.
    ok("set /Hub/Panel.active true");
    EXPECT_TRUE(obj("/Hub/Panel").activeInHierarchy());
    // One of the rows pointed panel at Other, and waking the real Panel by its path does not
    // change that reference.
    EXPECT_EQ(ok("get @Gauge#Hub.panel"), "/Other");
    ok("set pref.coins null");
    // Writing null removes the key instead of storing a value.
    EXPECT_FALSE(engine->prefs().hasKey("coins"));
}

// An object's built-in members mean the same in a scene file and the console:
// what a file writes the console reads back, and a bad value is refused with
// the same reason in both.
TEST_F(ConsoleTest, ObjectMembersMeanTheSameInSceneFilesAndTheConsole) {
    // Each row holds a good value with its expected reading and a bad value with the reason for
    // refusing it. A null reading, as for rotation, means that no fixed answer is checked; the
    // file and the console only have to agree.
    struct Case {
        const char* member;
        const char* value;  // as a scene file and `set` write it
        const char* read;   // what `get` answers
        const char* bad;
        const char* why;
    } cases[] = {
        {"position", "[1,2,3]", R"({"x":1.0,"y":2.0,"z":3.0})", "[1,2]",
         "expected an array of 3 numbers"},
        {"localPosition", "[4,5,6]", R"({"x":4.0,"y":5.0,"z":6.0})", "7",
         "expected an array of 3 numbers"},
        {"rotation", "[0,90,0]", nullptr, "[0,1e39,0]", "out of range"},
        {"scale", "[2,2,2]", R"({"x":2.0,"y":2.0,"z":2.0})", "true",
         "expected an array of 3 numbers"},
        {"tag", "\"Player\"", "\"Player\"", "3", "expected a string"},
        {"layer", "5", "5", "40", "expected a layer from 0 to 31"},
        {"activeSelf", "false", "false", "1", "expected true or false"},
        {"active", "false", "false", "\"no\"", "expected true or false"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        // The value goes into the file as it stands, which works because set takes the same JSON
        // text.
        const std::string file = std::string(R"({"name": "M", "objects": [{"name": "A", ")") +
                                 c.member + "\": " + c.value + "}]}";
        // Each row gets a new scene, so an object made inactive or moved by one row does not
        // affect the next.
        loadScene(file);
        const Json fromFile = ok(std::string("get /A.") + c.member);
        if (c.read) {
            EXPECT_EQ(fromFile, Json::parse(c.read));
        }
        // Written again through the console, it reads the same.
        ok(std::string("set /A.") + c.member + " " + c.value);
        EXPECT_EQ(ok(std::string("get /A.") + c.member), fromFile);

        const auto errors = loadErrors(std::string(R"({"name": "M", "objects": [{"name": "A", ")") +
                                       c.member + "\": " + c.bad + "}]}");
        // One bad member must give exactly one error, not a chain of them.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(std::string("/A: ") + c.member + ": " + c.why), std::string::npos)
            << errors[0];
        // The reason is the same text as in the file's error; only the part before it differs, an
        // address here and a path there.
        EXPECT_NE(err(std::string("set /A.") + c.member + " " + c.bad)
                      .find(std::string("/A.") + c.member + ": " + c.why),
                  std::string::npos);
    }
    // A child's file position is relative to its parent; the console reads the world.
    loadScene(R"({"name": "M", "objects": [{"name": "P", "position": [10,0,0],
        "children": [{"name": "C", "position": [1,0,0]}]}]})");
    EXPECT_EQ(ok("get /P/C.localPosition"), Json::parse(R"({"x":1.0,"y":0.0,"z":0.0})"));
    // The parent's 10 and the child's own 1 add up to 11 along x.
    EXPECT_EQ(ok("get /P/C.position"), Json::parse(R"({"x":11.0,"y":0.0,"z":0.0})"));
}

TEST_F(ConsoleTest, AnimationParametersAreMembers) {
    // The scene has no Animator of its own, so @Animator can only mean this one.
    GameObject& o = engine->createObject("Runner");
    auto& anim = o.addComponent<Animator>();
    anim.setFloat("Speed", 0.5f);
    anim.setBool("isDead", false);
    EXPECT_EQ(ok("get @Animator.param.Speed"), 0.5);
    EXPECT_EQ(ok("get /Runner.Animator.param.isDead"), false);
    // A parameter that was never set reads as null and is not an error, unlike an unknown field.
    EXPECT_EQ(ok("get @Animator.param.nothing"), nullptr);
    EXPECT_EQ(ok("set @Animator.param.isDead true"), true);
    EXPECT_TRUE(anim.getBool("isDead"));
    EXPECT_EQ(ok("get @Animator.param")["Speed"], 0.5);
    // The parameter is already a bool, so a number is refused and the error names the parameter.
    EXPECT_NE(err("set @Animator.param.isDead 3").find("isDead"), std::string::npos);
}

TEST_F(ConsoleTest, CallRunsReflectedMethods) {
    // A method that returns nothing answers null, but it did run: count is now 1, so add 5 gives 6
    // and the quoted 4, taken as a number, gives 10.
    EXPECT_EQ(ok("call @Gauge.bump"), nullptr);
    EXPECT_EQ(ok("call @Gauge.add 5"), 6);
    EXPECT_EQ(ok("call /Hub.add \"4\""), 10);  // on an object: the first component with the method
    EXPECT_EQ(ok("call @Gauge.rename \"new name\""), nullptr);
    EXPECT_EQ(hub().label, "new name");
    // The path goes through a reference, and the method runs even though Other is inactive.
    EXPECT_EQ(ok("call @Gauge.peer.rename far"), nullptr);
    EXPECT_EQ(obj("/Other").getComponent<Gauge>()->label, "far");

    // A missing reference inside the method is an error answer and the game's error line.
    std::string e = err("call @Gauge.useSpare");
    EXPECT_NE(e.find("Gauge.spare is not set"), std::string::npos) << e;
    EXPECT_TRUE(engine->log().contains("Gauge.spare"));
}

// A comparison that already holds answers at once, and otherwise frames are run until it does or
// the time is up. The stored float 0.9 lies slightly below the double 0.9, so comparing as doubles
// would make the >= 0.9 check fail.
TEST_F(ConsoleTest, UntilRunsFramesUntilTheComparisonHolds) {
    ok("set @Gauge.armed true");
    Json v = ok("until @Gauge.ticks >= 30");
    EXPECT_EQ(v, 30);
    // The frames stop as soon as the value is reached; one frame too many would give 31.
    EXPECT_EQ(hub().ticks, 30);
    // A float field compares at its own precision.
    EXPECT_EQ(ok("until @Gauge.level >= 0.9 0"), 0.9);
    // With a limit of 0 seconds the comparison has to hold right away.
    EXPECT_EQ(ok("until @Gauge.label == idle 0"), "idle");
    EXPECT_EQ(ok("until @Gauge.label != busy 0"), "idle");

    // Times out after S seconds of frames, saying what it last saw.
    const uint64_t before = engine->frameCount();
    std::string e = err("until @Gauge.ticks > 1000000 1");
    // One second is 60 frames here. The gauge stood at 30 and is still armed, so the last value
    // seen is 90.
    EXPECT_EQ(engine->frameCount() - before, 60u);
    EXPECT_NE(e.find("timed out after 1 s"), std::string::npos) << e;
    EXPECT_NE(e.find("last value 90"), std::string::npos) << e;

    // Frames still run at time scale 0, so a paused game cannot hang the console.
    ok("set time.scale 0");
    // The game's clock stands still, so the limit has to be counted in frames run and not in
    // time.now.
    e = err("until time.now > 100 0.5");
    EXPECT_NE(e.find("timed out"), std::string::npos) << e;

    // An address that does not resolve yet keeps it waiting, then names the reason.
    e = err("until @Gauge.panel.label == x 0.1");
    EXPECT_NE(e.find("has no member, component or field 'label'"), std::string::npos) << e;
}

TEST_F(ConsoleTest, FramesAndWaitAdvanceTheClock) {
    const uint64_t before = engine->frameCount();
    EXPECT_EQ(ok("frames 12"), 12);
    EXPECT_EQ(engine->frameCount() - before, 12u);
    ok("set time.scale 0");
    const double t = engine->time();
    ok("wait 0.5");
    // Half a second is 30 frames, which with the 12 from before makes 42. They run even though the
    // game's time does not move.
    EXPECT_EQ(engine->frameCount() - before, 42u);
    EXPECT_DOUBLE_EQ(engine->time(), t);
    // Zero is a valid count and runs nothing.
    EXPECT_EQ(ok("frames 0"), 0);
}

TEST_F(ConsoleTest, MovePlacesObjects) {
    // The answer is the position the object ends up at.
    EXPECT_EQ(ok("move /A1 1 2 3.5"), (Json{{"x", 1}, {"y", 2}, {"z", 3.5}}));
    EXPECT_EQ(obj("/A1").transform().position(), glm::vec3(1, 2, 3.5f));
    ok("move /A2 /Hub");
    // With no numbers the object lands exactly on the other one, here on Hub at (1, 2, 3).
    EXPECT_EQ(obj("/A2").transform().position(), glm::vec3(1, 2, 3));
    // Any address that names an object; the point is in world space even for a child.
    ok("move @Gauge.panel @Gauge#Hub 0 1 -1");
    // The numbers after a target are an offset from it: (1, 2, 3) plus (0, 1, -1) is (1, 3, 2).
    EXPECT_EQ(obj("/Hub/Panel").transform().position(), glm::vec3(1, 3, 2));
    // Panel is a child of Hub, which is neither turned nor scaled, so the local position equals
    // the offset.
    EXPECT_EQ(obj("/Hub/Panel").transform().localPosition(), glm::vec3(0, 1, -1));
    ok("move @Gauge.arrow[0] -4 0 0");
    EXPECT_EQ(obj("/A1").transform().position(), glm::vec3(-4, 0, 0));
    ok("move /A1 to /A2 0 0 1");  // the word "to" may stand between them
    // A2 was moved onto Hub above, so A1 lands at (1, 2, 3) plus (0, 0, 1).
    EXPECT_EQ(obj("/A1").transform().position(), glm::vec3(1, 2, 4));
}

TEST_F(ConsoleTest, FindListsActiveObjectsWithTheTag) {
    EXPECT_EQ(ok("find Arrow"), Json({"/A1"}));
    ok("set /A2.active true");
    // Once active, A2 is listed after A1, in the order of the scene.
    EXPECT_EQ(ok("find Arrow"), Json({"/A1", "/A2"}));
    // A tag nobody has gives an empty list and not an error.
    EXPECT_EQ(ok("find Nobody"), Json::array());
    EXPECT_EQ(ok("find \"Boss\""), Json({"/Hub"}));
}

TEST_F(ConsoleTest, LogAndOpenedReturnWhatIsNewSinceTheLastCall) {
    // Takes up what the setup has logged, so that the next call returns only the two lines written
    // below.
    ok("log");
    logDebug("hello");
    logError("bad thing");
    // Errors are marked with a prefix, while debug lines come through as they were written.
    EXPECT_EQ(ok("log"), Json({"hello", "error: bad thing"}));
    EXPECT_EQ(ok("log"), Json::array());
    engine->app().openURL("https://example.com/a");
    EXPECT_EQ(ok("opened"), Json({"https://example.com/a"}));
    EXPECT_EQ(ok("opened"), Json::array());
}

TEST_F(ConsoleTest, LoadPutsTheSceneOnScreenOrNamesTheErrors) {
    EXPECT_EQ(ok("load Mini"), "Mini");
    EXPECT_EQ(ok("scene"), "Mini");
    EXPECT_EQ(ok("find Arrow"), Json({"/Lone"}));
    // The error has to name both the file and the field, so that the mistake can be found from the
    // console.
    std::string e = err("load Broken");
    EXPECT_NE(e.find("Broken.json"), std::string::npos) << e;
    EXPECT_NE(e.find("count"), std::string::npos) << e;
    // A load that fails leaves the scene before it on screen.
    EXPECT_EQ(ok("scene"), "Mini");
    // The scene on screen reads as an address too, for get and until; it
    // changes only by loading.
    EXPECT_EQ(ok("get scene"), "Mini");
    EXPECT_EQ(ok("until scene == \"Mini\" 0"), "Mini");
    e = err("until scene == \"Elsewhere\" 0.2");
    EXPECT_NE(e.find("last value \"Mini\""), std::string::npos) << e;
    // Writing the name is refused even when it equals the present one.
    EXPECT_NE(err("set scene \"Mini\"").find("read-only"), std::string::npos);
}

TEST_F(ConsoleTest, ModulesBringTheirOwnCommands) {
    // A command registered under a name that has only a placeholder answer takes its place.
    console->addCommand("press", [](Console& c, const std::vector<std::string>& args) -> Json {
        // The text of a ConsoleError becomes the error of the answer without additions.
        if (args.size() != 1) throw ConsoleError("usage: press ADDR");
        // Addresses are resolved by the console itself, so a module's command accepts the same
        // forms as get and set.
        return objectPath(&c.address().object(args[0]));
    });
    console->addCommand("boom", [](Console&, const std::vector<std::string>&) -> Json {
        // Other standard exceptions are caught as well and turned into an error answer, so a
        // failing command does not end the console.
        throw std::runtime_error("it broke");
    });
    EXPECT_EQ(ok("press @Gauge.arrow[0]"), "/A1");
    EXPECT_EQ(err("press"), "usage: press ADDR");
    EXPECT_EQ(err("boom"), "it broke");
    // The others still say who brings them.
    EXPECT_NE(err("buttons").find("UI module"), std::string::npos);
}

TEST_F(ConsoleTest, HashIsEqualForEqualRunsAndChangesWithTheState) {
    // One fixed run of commands. It touches a component field, the clock and a preference, so each
    // of them has a part in the hash.
    auto play = [&] {
        ok("set @Gauge.armed true");
        ok("frames 20");
        ok("set pref.best 3");
        return ok("hash");
    };
    const Json first = play();
    ASSERT_TRUE(first.is_string());
    // Asking for the hash must not change the state it describes.
    EXPECT_EQ(ok("hash"), first);

    // A second run of the same commands on a fresh engine.
    console.reset();
    // The console was dropped first because it refers to this engine, and the old engine is gone
    // before the new one is built.
    engine.reset();
    engine = std::make_unique<Engine>(config);
    loadScene(kScene);
    console = std::make_unique<Console>(*engine);
    // The global belongs to the process and not to the engine, so a new engine does not reset it.
    testLives = 3;
    EXPECT_EQ(play(), first);

    // Each pair makes one small change and takes it back. Together they cover a string field, an
    // active flag, a position, a preference, a global and a reference.
    const std::vector<std::pair<std::string, std::string>> changes = {
        {"set @Gauge.label other", "set @Gauge.label idle"},
        {"set /A1.active false", "set /A1.active true"},
        {"set /A1.position.x 0.5", "set /A1.position.x 0"},
        {"set pref.best 4", "set pref.best 3"},
        {"set global.testLives 4", "set global.testLives 3"},
        {"set @Gauge.panel /A1", "set @Gauge.panel /Hub/Panel"},
    };
    for (auto& [change, undo] : changes) {
        ok(change);
        EXPECT_NE(ok("hash"), first) << change;
        ok(undo);
        // Getting the first hash back shows that it depends on the present state and not on how
        // many commands led there.
        EXPECT_EQ(ok("hash"), first) << undo;
    }
    ok("frames 1");
    EXPECT_NE(ok("hash"), first);  // the clock moved
}

TEST_F(ConsoleTest, QuitRunsTheQuitPath) {
    EXPECT_EQ(ok("quit"), nullptr);
    // The request has to reach both the console, whose reader needs to stop, and the app.
    EXPECT_TRUE(console->quitRequested());
    EXPECT_TRUE(engine->app().quitRequested());
}

}  // namespace
}  // namespace ct
