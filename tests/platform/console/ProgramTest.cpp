// Runs the built croaktown program headless, as ./play.sh --headless would.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct ProgramRun {
    int exitCode = -1;
    std::vector<std::string> lines;
};

std::string quoted(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Feeds `input` on standard input; arguments are shell-quoted.
ProgramRun runProgram(const std::string& input, const std::vector<std::string>& args) {
    const fs::path in = fs::temp_directory_path() / ("ct_program_in_" + std::to_string(::getpid()));
    std::ofstream(in, std::ios::binary) << input;
    std::string cmd = quoted(CROAKTOWN_BINARY);
    for (auto& a : args) cmd += " " + quoted(a);
    cmd += " < " + quoted(in.string()) + " 2>/dev/null";
    ProgramRun r;
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return r;
    std::string out;
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    int status = ::pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream ss(out);
    for (std::string line; std::getline(ss, line);) r.lines.push_back(line);
    fs::remove(in);
    return r;
}

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        dataDir = fs::temp_directory_path() /
                  ("ct_program_data_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dataDir);
    }
    void TearDown() override { fs::remove_all(dataDir); }
    // An empty assets folder, so the runs do not depend on the game's own scenes.
    std::vector<std::string> headless() {
        fs::create_directories(dataDir / "empty-assets");
        return {"--headless", "--data-dir", dataDir.string(), "--assets",
                (dataDir / "empty-assets").string()};
    }
    fs::path dataDir;
};

TEST_F(ProgramTest, HeadlessAnswersEachLineAndExitsZero) {
    // Exactly as a player would type it: the game's own assets, whatever scenes they hold.
    ProgramRun r = runProgram("get time.scale\nbogus\nload NoSuchScene\n",
                              {"--headless", "--data-dir", dataDir.string()});
    EXPECT_EQ(r.exitCode, 0);
    ASSERT_EQ(r.lines.size(), 3u);
    EXPECT_EQ(r.lines[0], R"({"ok":true,"value":1})");
    for (size_t i = 1; i < 3; ++i) {
        auto j = nlohmann::json::parse(r.lines[i], nullptr, false);
        ASSERT_TRUE(j.is_object()) << r.lines[i];
        EXPECT_EQ(j["ok"], false) << r.lines[i];
        EXPECT_TRUE(j["error"].is_string()) << r.lines[i];
    }
    EXPECT_NE(r.lines[2].find("NoSuchScene"), std::string::npos);
}

TEST_F(ProgramTest, SkipsCommentsAndBlankLinesAndSurvivesGarbage) {
    std::string input = "# a comment\n\n   \nscene\r\n";
    input += std::string("\xff\xfe\x00\x01 junk\n", 10);
    input += "frames 1e12\nset pref.a [1,\n\"\n" + std::string(100000, 'x') +
             "\nscene";  // no final newline
    ProgramRun r = runProgram(input, headless());
    EXPECT_EQ(r.exitCode, 0);
    ASSERT_EQ(r.lines.size(), 7u);
    EXPECT_EQ(r.lines[0], R"({"ok":true,"value":null})");  // no scene until the game has an intro
    for (size_t i = 1; i < 6; ++i) {
        auto j = nlohmann::json::parse(r.lines[i], nullptr, false);
        ASSERT_TRUE(j.is_object()) << r.lines[i];
        EXPECT_EQ(j["ok"], false) << r.lines[i];
    }
    EXPECT_EQ(r.lines[6], R"({"ok":true,"value":null})");
}

TEST_F(ProgramTest, PreferencesAreSavedAtQuitAndAtEndOfInput) {
    ProgramRun a = runProgram("set pref.coins 7\nquit\nset pref.coins 8\n", headless());
    EXPECT_EQ(a.exitCode, 0);
    EXPECT_EQ(a.lines.size(), 2u);  // nothing is read after quit
    ProgramRun b = runProgram("get pref.coins\nset pref.gems 2\n", headless());
    ASSERT_EQ(b.lines.size(), 2u);
    EXPECT_EQ(b.lines[0], R"({"ok":true,"value":7})");
    ProgramRun c = runProgram("get pref.gems\n", headless());
    ASSERT_EQ(c.lines.size(), 1u);
    EXPECT_EQ(c.lines[0], R"({"ok":true,"value":2})");
}

TEST_F(ProgramTest, SaveAnswersOnlyOnceTheStoreIsWritten) {
    ProgramRun a = runProgram("set pref.coins 9\nsave\n", headless());
    ASSERT_EQ(a.lines.size(), 2u);
    EXPECT_EQ(a.lines[1], R"({"ok":true,"value":true})");
    // A data folder that cannot exist: the save is an error, and says why.
    fs::create_directories(dataDir);
    std::ofstream(dataDir / "plain") << "in the way";
    ProgramRun b = runProgram("set pref.coins 9\nsave\n",
                              {"--headless", "--data-dir", (dataDir / "plain" / "data").string()});
    ASSERT_EQ(b.lines.size(), 2u);
    EXPECT_NE(b.lines[1].find(R"("ok":false)"), std::string::npos) << b.lines[1];
    EXPECT_NE(b.lines[1].find("was not saved"), std::string::npos) << b.lines[1];
}

TEST_F(ProgramTest, ScriptFileAndStartScene) {
    const fs::path assets = dataDir / "assets";
    fs::create_directories(assets / "scenes");
    std::ofstream(assets / "scenes" / "Intro.json")
        << R"({"name": "Intro", "objects": [{"name": "Logo"}]})";
    std::ofstream(assets / "scenes" / "Other.json") << R"({"name": "Other", "objects": []})";
    const fs::path script = dataDir / "run.txt";
    std::ofstream(script) << "# starts in the intro\nscene\nget /Logo.name\nload Other\nscene\n";

    std::vector<std::string> args = {"--headless",    "--data-dir", dataDir.string(), "--assets",
                                     assets.string(), "--script",   script.string()};
    ProgramRun r = runProgram("", args);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.lines, (std::vector<std::string>{
                           R"({"ok":true,"value":"Intro"})", R"({"ok":true,"value":"Logo"})",
                           R"({"ok":true,"value":"Other"})", R"({"ok":true,"value":"Other"})"}));

    args = {"--headless",    "--data-dir", dataDir.string(), "--assets",
            assets.string(), "--scene",    "Other"};
    r = runProgram("scene\n", args);
    ASSERT_EQ(r.lines.size(), 1u);
    EXPECT_EQ(r.lines[0], R"({"ok":true,"value":"Other"})");
}

// A window run plays its script before the first frame; one that quits ends
// there, so this needs no display.
TEST_F(ProgramTest, WindowRunPlaysItsScriptFirst) {
    fs::create_directories(dataDir / "empty-assets");
    const fs::path script = dataDir / "stage.txt";
    std::ofstream(script)
        << "set pref.coins 5\n# a comment\nget pref.coins\nquit\nset pref.coins 6\n";
    ProgramRun r =
        runProgram("", {"--data-dir", dataDir.string(), "--assets",
                        (dataDir / "empty-assets").string(), "--script", script.string()});
    if (r.exitCode == 2 && r.lines.empty()) GTEST_SKIP() << "this build of croaktown has no window";
    EXPECT_EQ(r.exitCode, 0);
    ASSERT_EQ(r.lines.size(), 3u);
    EXPECT_EQ(r.lines[1], R"({"ok":true,"value":5})");
    ProgramRun after = runProgram("get pref.coins\n", headless());
    ASSERT_EQ(after.lines.size(), 1u);
    EXPECT_EQ(after.lines[0], R"({"ok":true,"value":5})");

    ProgramRun missing =
        runProgram("", {"--data-dir", dataDir.string(), "--script", "/nonexistent/stage.txt"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.lines.empty());
}

TEST_F(ProgramTest, ExitsNonZeroOnlyWhenItCannotStart) {
    const std::vector<std::vector<std::string>> cannotStart = {
        {"--headless", "--no-such-flag"},
        {"--headless", "--seed", "banana"},
        {"--headless", "--script", "/nonexistent/commands.txt"},
        {"--headless", "--scene", "NoSuchScene"},
        {"--headless", "--size", "wide"},
        {"--headless", "--size", "1280x"},
        {"--headless", "--size", "x720"},
        {"--headless", "--size", "10x10"},
        {"--headless", "--size", "1280x720x2"},
        {"--headless", "--size", "99999999999x720"},
        {"--headless", "--assets", "/nonexistent/assets"},
    };
    for (auto args : cannotStart) {
        args.insert(args.end(), {"--data-dir", dataDir.string()});
        ProgramRun r = runProgram("scene\n", args);
        EXPECT_NE(r.exitCode, 0) << args[1] << " " << args[2];
        EXPECT_TRUE(r.lines.empty()) << args[1] << " " << args[2];
    }
    // A window size that is well formed is taken (headless runs keep it for the window they do not
    // open).
    std::vector<std::string> sized = headless();
    sized.insert(sized.end(), {"--size", "720x1280"});
    EXPECT_EQ(runProgram("scene\n", sized).exitCode, 0);
}

}  // namespace
