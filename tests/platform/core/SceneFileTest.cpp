/*
 * Tests how scene files become running scenes: fields, references and templates are filled in, bad
 * input is refused with an error that says where it is, and scenes are swapped at the end of a
 * frame. Some tests hand JSON text straight to the fixture; others write files into a temporary
 * assets folder and rebuild the engine to use it. In both cases a load that fails has to leave the
 * current scene in place. Since a successful load only takes effect at the end of a frame, tests
 * run a frame before looking at the result.
 */
#include <gmock/gmock.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/core/Json.h"
#include "support/EngineFixture.h"
#include "support/Probe.h"

using namespace ct;
using namespace ct::test;
using ::testing::HasSubstr;

namespace {

class SceneFiles : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        registerProbes();
        Probe::reset();
    }
};

TEST_F(SceneFiles, FieldsTransformsTagsAndReferencesLoad) {
    // One scene uses each kind of field once: plain values, a reference to an object, one to a
    // component, a list of references and a template name. The paths point to the object's own
    // child and to an object further down the file, so they can only be resolved once all objects
    // exist.
    loadScene(R"({"objects":[
      {"name":"Hub","tag":"Music","layer":3,"position":[1,2,3],"rotation":[0,90,0],"scale":[2,2,2],
       "components":[{"type":"Probe","label":"hub","amount":2.5,"flag":true,"word":"hi","calls":4,
                      "other":"/Hub/Kid","peer":"/Other","list":["/Other","/Hub/Kid"],"spawn":"Shot"}],
       "children":[{"name":"Kid","position":[0,0,1]}]},
      {"name":"Other","components":[{"type":"Probe","label":"o"}]}],
      "templates":{"Shot":{"name":"Shot"}}})");
    GameObject& hub = obj("/Hub");
    auto& p = *hub.getComponent<Probe>();
    EXPECT_EQ(hub.tag(), "Music");
    EXPECT_EQ(hub.layer(), 3);
    EXPECT_EQ(p.amount, 2.5f);
    EXPECT_TRUE(p.flag);
    EXPECT_EQ(p.word, "hi");
    EXPECT_EQ(p.calls, 4);
    EXPECT_EQ(p.other.get(), &obj("/Hub/Kid"));
    // The file gives only an object path; because the field refers to a Probe, the load looks up
    // that component on the object.
    EXPECT_EQ(p.peer.get(), obj("/Other").getComponent<Probe>());
    ASSERT_EQ(p.list.size(), 2u);
    EXPECT_EQ(p.list[1].get(), &obj("/Hub/Kid"));
    EXPECT_EQ(p.spawn.name, "Shot");
    // The child sits one unit along the parent's forward, which faces +X after a 90 degree yaw.
    glm::vec3 kid = obj("/Hub/Kid").transform().position();
    // The parent's scale of 2 doubles the child's offset of 1, so the kid ends up at x = 1 + 2,
    // with z unchanged at 3.
    EXPECT_NEAR(kid.x, 1 + 2, 1e-4);
    EXPECT_NEAR(kid.z, 3, 1e-4);
    // Catches a field that was filled in correctly but complained about all the same.
    EXPECT_EQ(errorCount(), 0u);
}

// {"objects":[{"name":"n","children":[{"name":"n","children":[...]}]}]}, `depth` objects deep.
std::string nestedChildren(int depth) {
    // Both halves grow together, so the brackets balance at any depth; the innermost object has an
    // empty children list.
    std::string open, close;
    for (int i = 0; i < depth; ++i) {
        open += R"({"name":"n","children":[)";
        close += "]}";
    }
    return R"({"objects":[)" + open + close + "]}";
}

// One row of the table below. The name becomes part of the test's name, so it has to be unique and
// made of letters and digits only. The JSON is a std::string rather than a literal because the
// deeply nested rows are put together at run time.
struct Broken {
    const char* name;
    std::string json;
    const char* expected;
};

// Adds the table rows to the scene fixture, so each row runs as a test of its own with a new
// engine.
class BrokenFiles : public SceneFiles, public ::testing::WithParamInterface<Broken> {};

TEST_P(BrokenFiles, NameTheFileTheObjectAndTheFieldAndKeepTheCurrentScene) {
    // The scene that has to survive. Its name and its object are both checked afterwards, as
    // either could be replaced without the other.
    loadScene(R"({"objects":[{"name":"Keep"}]})", "Before");
    auto errors = loadErrors(GetParam().json);
    ASSERT_FALSE(errors.empty());
    // Only the first error is examined, so the one that names the cause has to come before any
    // that follow from it.
    EXPECT_THAT(errors.front(), HasSubstr("Broken.json"));
    EXPECT_THAT(errors.front(), HasSubstr(GetParam().expected));
    // A scene swap happens at the end of a frame, so without this frame a broken scene waiting its
    // turn would go unnoticed.
    engine->frame(0.01);
    EXPECT_EQ(engine->sceneName(), "Before");
    EXPECT_NE(engine->find("/Keep"), nullptr);
    EXPECT_TRUE(Probe::trace().empty()) << "nothing of the broken scene woke";
}

// Expected texts mostly give the object's path, then the component and field, then what is wrong.
// List elements count from 0, so "element 1" is the second entry, "/X", after a valid "/A". A
// fraction for an integer field is refused, not cut off. For numbers out of range the message
// gives both limits and the value found. The two depth rows, 10000 nested children and 300 nested
// arrays, both go past the limit of 256 levels.
INSTANTIATE_TEST_SUITE_P(
    Table, BrokenFiles,
    ::testing::Values(
        Broken{"UnknownType", R"({"objects":[{"name":"A","components":[{"type":"Nope"}]}]})",
               "/A: unknown component type \"Nope\""},
        Broken{"UnknownField",
               R"({"objects":[{"name":"A","components":[{"type":"Probe","nosuch":1}]}]})",
               "/A: Probe has no field \"nosuch\""},
        Broken{"WrongType",
               R"({"objects":[{"name":"A","components":[{"type":"Probe","calls":"three"}]}]})",
               "/A: Probe.calls: expected an integer"},
        Broken{"FractionForInt",
               R"({"objects":[{"name":"A","components":[{"type":"Probe","calls":1.5}]}]})",
               "Probe.calls: expected an integer"},
        Broken{
            "DanglingReference",
            R"({"objects":[{"name":"A","children":[{"name":"B","components":[{"type":"Probe","other":"/A/Nope"}]}]}]})",
            "/A/B: Probe.other: no object at '/A/Nope'"},
        Broken{
            "ComponentMissing",
            R"({"objects":[{"name":"A","components":[{"type":"Probe","peer":"/C"}]}, {"name":"C"}]})",
            "Probe.peer: object '/C' has no Probe"},
        Broken{"BadArrayElement",
               R"({"objects":[{"name":"A","components":[{"type":"Probe","list":["/A","/X"]}]}]})",
               "Probe.list: element 1: no object at '/X'"},
        Broken{"MissingTemplate",
               R"({"objects":[{"name":"A","components":[{"type":"Probe","spawn":"Ghost"}]}]})",
               "Probe.spawn: no template named 'Ghost'"},
        Broken{"BrokenTemplate",
               R"({"objects":[],"templates":{"T":{"name":"T","components":[{"type":"Nope"}]}}})",
               "template 'T'"},
        Broken{"NoName", R"({"objects":[{"tag":"x"}]})", "has no \"name\""},
        // Cells this fine overflowed Recast's counts and the build never ended.
        Broken{
            "NavCellsTooFine",
            R"({"objects":[{"name":"A","components":[{"type":"NavMeshSurface","cellSize":0.000001}]}]})",
            "/A: NavMeshSurface.cellSize: must be from 0.05 to 10, got 1e-06"},
        Broken{
            "NavAgentTooTall",
            R"({"objects":[{"name":"A","components":[{"type":"NavMeshSurface","agentHeight":1e30}]}]})",
            "/A: NavMeshSurface.agentHeight: must be from 0.1 to 100, got 1e+30"},
        // Rates, counts and sizes beyond what a frame can carry or Bullet can hold.
        Broken{
            "ParticleRateTooHigh",
            R"({"objects":[{"name":"A","components":[{"type":"ParticleSystem","emissionRate":1e30}]}]})",
            "/A: ParticleSystem.emissionRate: must be from 0 to 10000, got 1e+30"},
        Broken{
            "ParticleCountTooHigh",
            R"({"objects":[{"name":"A","components":[{"type":"ParticleSystem","maxParticles":2000000000}]}]})",
            "/A: ParticleSystem.maxParticles: must be from 0 to 10000, got 2000000000"},
        Broken{
            "BoxTooLarge",
            R"({"objects":[{"name":"A","components":[{"type":"BoxCollider","size":[1e30,1,1]}]}]})",
            "/A: BoxCollider.size: must be from 0 to 100000, got 1e+30"},
        Broken{
            "ClipTooShort",
            R"({"objects":[{"name":"A","components":[{"type":"Animation","clips":[{"name":"c","length":1e-30}]}]}]})",
            "clip 'c': 'length' must be from 0.01 to 86400, got 1e-30"},
        Broken{"BadPosition", R"({"objects":[{"name":"A","position":[1,2]}]})",
               "/A: position: expected an array of 3 numbers"},
        Broken{"UnknownKey", R"({"objects":[{"name":"A","colour":1}]})", "unknown key \"colour\""},
        Broken{"NotObjects", R"({"objects":{}})", "\"objects\" must be an array"},
        Broken{"ChildrenTenThousandDeep", nestedChildren(10000), "nested deeper than 256 levels"},
        Broken{"TemplateTooDeep",
               (R"({"objects":[],"templates":{"T":)" + std::string(300, '[') +
                std::string(300, ']') + "}}"),
               "nested deeper than 256 levels"}),
    [](const auto& p) { return std::string(p.param.name); });

// Every number field of every script refuses a number no float holds, whatever
// the field's own range: a box of size 1e308 was an infinite box.
TEST_F(SceneFiles, NoNumberFieldTakesANumberTooLargeForAFloat) {
    int checked = 0;
    // Goes through the type registry rather than a fixed list, so a newly registered type is
    // covered without touching this test.
    for (const std::string& type : types().names()) {
        for (const FieldInfo& f : types().find(type)->fields) {
            const std::string& kind = f.typeName;
            // Fits a double, whose largest value is about 1.8e308, but is far beyond a float's
            // 3.4e38. The JSON is therefore valid, and the refusal has to come from reading the
            // field.
            Json value = 1e308;
            // Matches the four-letter vector names such as "vec3"; the last character is the
            // number of elements.
            if (kind.size() == 4 && kind.rfind("vec", 0) == 0) {
                // Filled up with zeros to the right length, for example [1e308,0,0] for a vec3, so
                // that the size of the number is the only thing wrong and not the count.
                value = Json::array({1e308});
                while (value.size() < size_t(kind[3] - '0')) value.push_back(0);
            } else if (kind != "float" && kind != "int") {
                // Fields of other kinds hold no number to test and aren't counted.
                continue;
            }
            // The extra braces make "objects" and "components" arrays of one element, which the
            // indexing in the next line relies on.
            Json scene = {{"objects", {{{"name", "A"}, {"components", {{{"type", type}}}}}}}};
            scene["objects"][0]["components"][0][f.name] = value;
            const auto errors = loadErrors(scene.dump());
            const std::string where = type + "." + f.name + ": ";
            // The error must name this field and show the value. Any error at all wouldn't do: the
            // load could have failed for some other reason.
            EXPECT_TRUE(std::any_of(errors.begin(), errors.end(),
                                    [&](const std::string& e) {
                                        return e.find(where) != std::string::npos &&
                                               e.find("1e+308") != std::string::npos;
                                    }))
                << type << "." << f.name << " took " << value.dump();
            ++checked;
        }
    }
    // Guards against a loop that checks nothing, say because the registry is empty or the type
    // names no longer match; every expectation above would then hold without being run.
    EXPECT_GT(checked, 85);
}

TEST_F(SceneFiles, LoadByNameSwapsAtTheEndOfTheFrameAndSurvivorsStay) {
    // The process id keeps test runs going on at the same time out of each other's folders.
    auto dir = std::filesystem::temp_directory_path() / ("ct_scenes_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "scenes");
    std::ofstream(dir / "scenes" / "Two.json")
        << R"({"objects":[{"name":"New","components":[{"type":"Probe","label":"n"}]}]})";
    // The assets folder is passed in when the engine is built, so a new engine is needed. Without
    // the reset the new one would be constructed while the old one was still alive.
    engine.reset();
    config.assetsDir = dir.string();
    engine = std::make_unique<Engine>(config);
    loadScene(
        R"({"objects":[{"name":"Old","components":[{"type":"Probe","label":"o"}]},{"name":"Music"}]})",
        "One");
    // Marks Music to outlive the swap; Old is left unmarked so that the two can be compared.
    engine->dontDestroyOnLoad(obj("/Music"));
    Probe::reset();
    // True means the load was accepted, not that it has happened: the old scene is still current
    // until the frame below ends.
    ASSERT_TRUE(engine->loadScene("Two"));
    EXPECT_EQ(engine->sceneName(), "One");
    engine->frame(0.01);
    EXPECT_EQ(engine->sceneName(), "Two");
    EXPECT_EQ(engine->find("/Old"), nullptr);
    EXPECT_NE(engine->find("/Music"), nullptr);
    EXPECT_NE(engine->find("/New"), nullptr);
    // Old's probe must be torn down properly and New's woken, not just dropped from or added to
    // the lookup.
    EXPECT_TRUE(!only("o:destroy").empty());
    EXPECT_TRUE(!only("n:awake").empty());

    // A missing file is reported by the call itself, so no frame is needed before checking the
    // log.
    EXPECT_FALSE(engine->loadScene("Missing"));
    EXPECT_TRUE(engine->log().contains("scene 'Missing' couldn't be loaded"));
    EXPECT_FALSE(engine->loadScene("../etc/passwd"));
    std::filesystem::remove_all(dir);
}

// Each load reads the file as it is now, whatever was parsed before, and a
// scene changed while it ran is not what the next load of its file builds.
TEST_F(SceneFiles, ASceneFileLoadedAgainIsReadAsItIsNow) {
    auto dir = std::filesystem::temp_directory_path() / ("ct_reload_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "scenes");
    engine.reset();
    config.assetsDir = dir.string();
    engine = std::make_unique<Engine>(config);
    // Used for the first load and again after the broken file, so the very same text has to load
    // both before and after a failure.
    const std::string one =
        R"({"objects":[{"name":"A","components":[{"type":"Probe","calls":1}]}]})";
    // The cases run in order on one engine and one file, and each builds on what the last one
    // left. The change of a single digit keeps the file's size the same, so a reload that went by
    // size alone would miss it.
    struct Case {
        const char* what;
        std::string text;    // the file; empty: left as it is
        const char* object;  // nullptr: the load fails and the scene before stays
        int calls;
    } cases[] = {
        {"first load", one, "/A", 1},
        {"loaded again unchanged", "", "/A", 1},
        {"one digit changed, same size",
         R"({"objects":[{"name":"A","components":[{"type":"Probe","calls":2}]}]})", "/A", 2},
        {"object renamed",
         R"({"objects":[{"name":"Bee","components":[{"type":"Probe","calls":3}]}]})", "/Bee", 3},
        {"cut short", R"({"objects":[{"name":"A")", nullptr, 0},
        {"mended to the first text", one, "/A", 1},
        {"after the scene was changed in play", "", "/A", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.text.empty())
            std::ofstream(dir / "scenes" / "Level.json", std::ios::trunc) << c.text;
        // There is no scene before the first case, hence the check. Later this is "Changed", the
        // name given at the end of the loop, so the failing case shows that the very scene that
        // was running stays, changes included.
        const std::string before = engine->scene() ? engine->scene()->roots().front()->name() : "";
        const bool loaded = engine->loadScene("Level");
        // Run after a failed load as well, to show that nothing was left waiting to be swapped in.
        engine->frame(0.01);
        if (!c.object) {
            EXPECT_FALSE(loaded);
            EXPECT_TRUE(engine->log().contains("Level.json: not valid JSON"));
            EXPECT_EQ(engine->scene()->roots().front()->name(), before);
            // The scene from the case before is still running and already altered, so the rest of
            // the loop has nothing to check here.
            continue;
        }
        ASSERT_TRUE(loaded);
        GameObject* o = engine->find(c.object);
        ASSERT_NE(o, nullptr);
        // A single root shows that the old scene went away and the new one wasn't added beside it.
        EXPECT_EQ(engine->scene()->roots().size(), 1u);
        EXPECT_EQ(o->getComponent<Probe>()->calls, c.calls);
        // Play changes the scene; the file on disk is still what counts.
        o->getComponent<Probe>()->calls = 99;
        // With the old object renamed, find can't return it by its former path if the next load
        // fails to swap. Together with calls set to 99, this also shows up a load that hands back
        // the played scene instead of building from the file.
        o->setName("Changed");
    }
    std::filesystem::remove_all(dir);
}

// Whatever the reader or the JSON parser refuse is an error naming the file,
// never an exception out of the load nor a read that waits for ever.
TEST_F(SceneFiles, FilesThatCannotBeReadAreErrorsNamingTheFile) {
    namespace fs = std::filesystem;
    auto dir = fs::temp_directory_path() / ("ct_unreadable_" + std::to_string(::getpid()));
    // Clears anything left under the same name, so that each case starts with exactly the files it
    // makes.
    fs::remove_all(dir);
    engine.reset();
    config.assetsDir = dir.string();
    engine = std::make_unique<Engine>(config);
    struct Case {
        const char* what;
        const char* file;  // under the assets folder
        // Puts the unreadable thing at the given path. It is a function because a FIFO and a
        // folder can't be made by writing text.
        std::function<void(const fs::path&)> make;
        const char* expected;
    } cases[] = {
        {"a number too large for a double", "scenes/Level.json",
         [](const fs::path& p) {
             // 1e999 is beyond the range of a double, so the parser itself refuses it before any
             // field is looked at.
             std::ofstream(p) << R"({"objects":[{"name":"A","position":[1e999,0,0]}]})";
         },
         "number overflow"},
        {"a FIFO", "scenes/Level.json",
         [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "not a regular file"},
        {"a folder", "scenes/Level.json", [](const fs::path& p) { fs::create_directories(p); },
         "not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases put different kinds of things at the same path, so the last one has to be
        // removed first; a FIFO, for instance, can't be created where a file exists.
        fs::remove_all(dir);
        fs::create_directories(dir / "scenes");
        fs::create_directories(dir / "templates");
        c.make(dir / c.file);
        // Otherwise a message from the case before, which names the same path, could satisfy the
        // checks below.
        engine->log().clear();
        EXPECT_FALSE(engine->loadScene("Level"));
        // The whole path has to appear, not just the scene's name, so that the reader of the log
        // can find the file.
        EXPECT_TRUE(engine->log().contains((dir / c.file).string())) << errors();
        EXPECT_TRUE(engine->log().contains(c.expected)) << errors();
    }
    // A template is read when first asked for; one that is not a file says so.
    fs::remove_all(dir / "templates");
    fs::create_directories(dir / "templates");
    // Opening a FIFO for reading normally blocks until someone opens it for writing. Nobody does
    // here, so a reader that didn't check the kind of file first would hang the test.
    ASSERT_EQ(::mkfifo((dir / "templates" / "Shot.json").c_str(), 0600), 0);
    try {
        // Unlike loadScene, which returns false and logs, the template lookup reports an
        // unreadable file by throwing.
        engine->templates().find("Shot");
        // Reached only if find returned normally; without it the test would pass when nothing was
        // thrown.
        ADD_FAILURE() << "a FIFO was taken for a template";
    } catch (const std::runtime_error& e) {
        EXPECT_THAT(e.what(), HasSubstr((dir / "templates" / "Shot.json").string()));
        EXPECT_THAT(e.what(), HasSubstr("not a regular file"));
    }
    fs::remove_all(dir);
}

TEST_F(SceneFiles, BackgroundLoadHoldsAtNinetyPercentUntilAllowed) {
    auto dir = std::filesystem::temp_directory_path() / ("ct_async_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "scenes");
    std::ofstream(dir / "scenes" / "Next.json") << R"({"objects":[{"name":"N"}]})";
    engine.reset();
    config.assetsDir = dir.string();
    engine = std::make_unique<Engine>(config);
    loadScene(R"({"objects":[{"name":"Old"}]})", "One");
    auto op = engine->loadSceneAsync("Next");
    // Set before the first frame runs, so the load has no chance to swap the scene in before it is
    // held back.
    op->allowSceneActivation = false;
    // Below any progress value, so the first comparison holds even if progress is still 0.
    float last = -1;
    // Gives the load twenty frames to get as far as it can; progress may stand still between
    // frames but never fall.
    for (int i = 0; i < 20; ++i) {
        engine->frame(0.01);
        EXPECT_GE(op->progress, last);
        last = op->progress;
    }
    // 0.9 means that the scene is ready and only waiting for permission; the last tenth is the
    // swap itself, so isDone stays false and the old scene stays current.
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(engine->sceneName(), "One");
    op->allowSceneActivation = true;
    // A single frame is enough after permission is given, because the loading was already finished
    // and only the swap at its end remained.
    engine->frame(0.01);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(engine->sceneName(), "Next");
    std::filesystem::remove_all(dir);
}

}  // namespace
