/*
 * Runs the citygen program through the shell on scene files in a scratch folder, then examines the
 * exit status and the files it leaves. A test puts a scene there, calls run(), and compares or
 * parses the result. The program rewrites the scene in place, so one path is both input and
 * output, while the navigation file goes to a path of its own. What it prints lands in out.txt,
 * which many of the checks show or search.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are, which the exact comparisons between runs rely on. A
// file that cannot be opened reads as an empty string.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
void writeFile(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary);
    out << text;
}

// Runs citygen on a scene and a navigation file in a scratch folder.
class CitygenTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep tests that run at the same time out of each other's
        // folders.
        dir = fs::temp_directory_path() /
              ("citygen_test_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // An earlier process with the same id may have been killed before its TearDown, so
        // leftovers go first.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // Returns the raw status of std::system, which is not the plain exit code on POSIX, so callers
    // compare it with 0 only. Each run overwrites out.txt.
    int run(const fs::path& scene, const fs::path& nav) {
        const std::string cmd = std::string(CITYGEN_BINARY) + " --scene '" + scene.string() +
                                "' --nav '" + nav.string() + "' > '" + (dir / "out.txt").string() +
                                "' 2>&1";
        return std::system(cmd.c_str());
    }
    // Walks a path such as "/City/Stale" one name at a time: the leading slash is cut off, then
    // each part is looked up among the children of the one before. A part that is not found gives
    // a JSON null, which callers test with is_null(). Among siblings of the same name the last one
    // wins.
    nlohmann::json object(const nlohmann::json& doc, const std::string& path) {
        const nlohmann::json* level = &doc["objects"];
        const nlohmann::json* found = nullptr;
        std::stringstream ss(path.substr(1));
        for (std::string part; std::getline(ss, part, '/');) {
            found = nullptr;
            for (auto& o : *level)
                if (o["name"] == part) found = &o;
            if (!found) return nullptr;
            if (found->contains("children")) level = &(*found)["children"];
        }
        return *found;
    }
    fs::path dir;
};

TEST_F(CitygenTest, TwoRunsOnTheRealSceneWriteTheSameFiles) {
    const fs::path real = fs::path(CROAKTOWN_SOURCE_DIR) / "assets" / "scenes" / "GamePlay.json";
    // Works on a copy, since the run rewrites the scene it is given and the checked-in file must
    // stay untouched.
    fs::copy_file(real, dir / "a.json");
    ASSERT_EQ(run(dir / "a.json", dir / "a.nav"), 0) << readFile(dir / "out.txt");
    // The second run starts from the first one's output, so this shows that patching an already
    // patched scene changes nothing, as well as that the output repeats.
    fs::copy_file(dir / "a.json", dir / "b.json");
    ASSERT_EQ(run(dir / "b.json", dir / "b.nav"), 0) << readFile(dir / "out.txt");
    const std::string a = readFile(dir / "a.json"), b = readFile(dir / "b.json");
    // Comparing inside EXPECT_TRUE keeps a failure to its short message instead of printing two
    // whole scenes.
    EXPECT_TRUE(a == b) << "a second run changed the scene";
    EXPECT_TRUE(readFile(dir / "a.nav") == readFile(dir / "b.nav"))
        << "the navigation mesh differs between runs";
    // The checked-in mesh is the one this city bakes.
    EXPECT_TRUE(readFile(dir / "a.nav") ==
                readFile(fs::path(CROAKTOWN_SOURCE_DIR) / "assets" / "nav" / "GamePlay.nav"))
        << "assets/nav/GamePlay.nav is out of date: run citygen";
    // Same content as the checked-in scene, however that was laid out.
    EXPECT_TRUE(nlohmann::json::parse(a) == nlohmann::json::parse(readFile(real)))
        << "the City in GamePlay.json, or a place citygen gives a mission object, is out of date: "
           "run citygen";
}

TEST_F(CitygenTest, PatchKeepsOthersObjectsAndMovesListedOnesByPath) {
    // An old city, a hand-made object, and a mission object under an offset parent.
    writeFile(dir / "s.json", R"({"name": "GamePlay", "objects": [
        {"name": "Keep", "position": [1, 2, 3], "components": [{"type": "Marker", "note": "mine"}]},
        {"name": "City", "children": [{"name": "Stale"}]},
        {"name": "Mission", "position": [10, 0, 20], "children": [
            {"name": "VinniePoint", "position": [0, 0, 0], "tag": "dest", "extra": [1, "x"]}]},
        {"name": "HUD"}]})");
    ASSERT_EQ(run(dir / "s.json", dir / "s.nav"), 0) << readFile(dir / "out.txt");
    const auto doc = nlohmann::json::parse(readFile(dir / "s.json"));
    // Four objects went in and four must come out: a city added beside the old one would make
    // five.
    ASSERT_EQ(doc["objects"].size(), 4u) << "the city replaces the old one in place";
    EXPECT_EQ(doc["objects"][0], nlohmann::json::parse(R"({"name": "Keep", "position": [1, 2, 3],
        "components": [{"type": "Marker", "note": "mine"}]})"));
    EXPECT_EQ(doc["objects"][1]["name"], "City");
    // Children of the old city must go, not be merged with the new ones.
    EXPECT_TRUE(object(doc, "/City/Stale").is_null());
    EXPECT_FALSE(object(doc, "/City/TrafficLoops/Loop1/P00").is_null());
    EXPECT_FALSE(object(doc, "/City/Navigation").is_null());
    // The meeting point stands at its door in world space, whatever its parent's offset.
    auto vp = object(doc, "/Mission/VinniePoint");
    EXPECT_EQ(vp["tag"], "dest");
    EXPECT_EQ(vp["extra"], nlohmann::json::parse(R"([1, "x"])"));
    // The parent is neither turned nor scaled, so adding its offset (10, 0, 20) gives world space.
    // The expected world spot (7.5, 26) therefore means a local position of (-2.5, 6).
    const float wx = vp["position"][0].get<float>() + 10, wz = vp["position"][2].get<float>() + 20;
    EXPECT_NEAR(wx, 7.5f, 0.01f);
    EXPECT_NEAR(wz, 26.0f, 0.01f);
    // The run above still had to exit with 0: a missing mission object is reported but does not
    // stop the patch.
    EXPECT_NE(readFile(dir / "out.txt").find("/Mission/DonaldPoint: not in the scene"),
              std::string::npos)
        << "a listed object that is missing is reported: " << readFile(dir / "out.txt");
}

TEST_F(CitygenTest, ACityIsAddedBeforeTheHudWhenThereIsNone) {
    writeFile(
        dir / "s.json",
        R"({"name": "GamePlay", "objects": [{"name": "A"}, {"name": "HUD"}, {"name": "Z"}]})");
    ASSERT_EQ(run(dir / "s.json", dir / "s.nav"), 0) << readFile(dir / "out.txt");
    const auto doc = nlohmann::json::parse(readFile(dir / "s.json"));
    // Three objects plus the new city; the city takes index 1 and pushes HUD and what follows back
    // by one.
    ASSERT_EQ(doc["objects"].size(), 4u);
    EXPECT_EQ(doc["objects"][1]["name"], "City");
    EXPECT_EQ(doc["objects"][2]["name"], "HUD");
}

TEST_F(CitygenTest, BrokenOrMissingSceneIsLeftAloneAndNothingIsWritten) {
    struct Case {
        const char* what;
        const char* text;  // null: no file at all
    };
    const Case cases[] = {{"cut short", R"({"name": "GamePlay", "objects": [)"},
                          {"missing", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both files are removed so that the second case cannot find what the first one left
        // behind.
        fs::remove(dir / "s.json");
        fs::remove(dir / "s.nav");
        if (c.text) writeFile(dir / "s.json", c.text);
        // A nonzero status alone is not enough: the checks below also want the broken scene
        // unchanged byte for byte and no navigation file.
        EXPECT_NE(run(dir / "s.json", dir / "s.nav"), 0);
        if (c.text)
            EXPECT_EQ(readFile(dir / "s.json"), c.text);
        else
            EXPECT_FALSE(fs::exists(dir / "s.json")) << "made a scene out of nothing";
        EXPECT_FALSE(fs::exists(dir / "s.nav"));
    }
}

}  // namespace
