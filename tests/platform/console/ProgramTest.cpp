// Runs the built croaktown program headless, as ./play.sh --headless would.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct ProgramRun {
    // Keeps -1 when the shell could not be started or did not exit normally, so it cannot be
    // mistaken for a real exit code.
    int exitCode = -1;
    std::vector<std::string> lines;
};

std::string quoted(const std::string& s) {
    std::string out = "'";
    // A single quote cannot be escaped inside single quotes, so each one closes the string, adds
    // an escaped quote and opens it again: it's becomes 'it'\''s'.
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Feeds `input` on standard input; arguments are shell-quoted. `env` goes in front unquoted
// (for example "env -u HOME"). The lines are standard output's, and standard
// error's too when `withErrors`.
ProgramRun runProgram(const std::string& input, const std::vector<std::string>& args,
                      const std::string& env = "", bool withErrors = false) {
    const fs::path in = fs::temp_directory_path() / ("ct_program_in_" + std::to_string(::getpid()));
    std::ofstream(in, std::ios::binary) << input;
    std::string cmd = env + " " + quoted(CROAKTOWN_BINARY);
    for (auto& a : args) cmd += " " + quoted(a);
    cmd += " < " + quoted(in.string()) + (withErrors ? " 2>&1" : " 2>/dev/null");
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
    // Two of the three lines fail, yet the exit code is 0: a bad command is answered, not treated
    // as a failure of the program.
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
    // The 7 was written before quit and the 8 after it, so this shows both that quit saved and
    // that the later line had no effect. The gems have no quit after them, so the next run shows
    // the save at end of input.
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
    // A regular file now stands where a parent folder would be needed, so "plain/data" cannot be
    // created. The program must still start and answer both lines, with the failure told by save.
    std::ofstream(dataDir / "plain") << "in the way";
    ProgramRun b = runProgram("set pref.coins 9\nsave\n",
                              {"--headless", "--data-dir", (dataDir / "plain" / "data").string()});
    ASSERT_EQ(b.lines.size(), 2u);
    EXPECT_NE(b.lines[1].find(R"("ok":false)"), std::string::npos) << b.lines[1];
    EXPECT_NE(b.lines[1].find("was not saved"), std::string::npos) << b.lines[1];
}

// Two copies on one data folder, as a player starting the game twice would: the second runs on
// defaults and is refused its saves, so neither can undo what the other was told it kept.
TEST_F(ProgramTest, SecondCopyOnTheDataFolderIsRefusedItsSaves) {
    std::vector<std::string> args = headless();
    std::string cmd = quoted(CROAKTOWN_BINARY);
    for (const auto& a : args) cmd += " " + quoted(a);
    const fs::path firstOut = dataDir / "first.out";
    cmd += " > " + quoted(firstOut.string()) + " 2>/dev/null";
    FILE* first = ::popen(cmd.c_str(), "w");
    ASSERT_NE(first, nullptr);
    std::fputs("set pref.a 1\nsave\n", first);
    std::fflush(first);
    auto answers = [&] {
        std::ifstream in(firstOut);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    };
    for (int i = 0; i < 600 && answers().size() < 2; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_EQ(answers().size(), 2u);
    EXPECT_EQ(answers()[1], R"({"ok":true,"value":true})");

    ProgramRun second = runProgram("get pref.a\nset pref.b 2\nsave\n", headless());
    ASSERT_EQ(second.lines.size(), 3u);
    EXPECT_EQ(second.lines[0], R"({"ok":true,"value":null})");  // defaults, not the first's
    EXPECT_NE(second.lines[2].find(R"("ok":false)"), std::string::npos) << second.lines[2];
    EXPECT_NE(second.lines[2].find("another copy of the game"), std::string::npos)
        << second.lines[2];
    EXPECT_NE(second.exitCode, 0);  // its save at quit was refused as well

    std::fputs("set pref.a 3\n", first);  // saved at the end of its input
    EXPECT_EQ(WEXITSTATUS(::pclose(first)), 0);
    ProgramRun after = runProgram("get pref.a\nget pref.b\n", headless());
    EXPECT_EQ(after.lines, (std::vector<std::string>{R"({"ok":true,"value":3})",
                                                     R"({"ok":true,"value":null})"}));
}

// A headless run ended by SIGTERM or SIGINT quits as at the end of its input: it saves, and
// its exit code says whether that save worked.
TEST_F(ProgramTest, StopSignalSavesAtQuitAndTheExitCodeTellsWhetherItWorked) {
    fs::create_directories(dataDir);
    std::ofstream(dataDir / "plain") << "in the way";
    struct Case {
        int signal;
        std::string dataFolder;
        int exitCode;
    };
    const std::vector<Case> cases = {
        {SIGTERM, (dataDir / "data").string(), 0},
        {SIGINT, (dataDir / "data").string(), 0},
        {SIGTERM, (dataDir / "plain" / "data").string(), 1},  // a save that cannot work
    };
    fs::create_directories(dataDir / "empty-assets");
    for (const Case& c : cases) {
        fs::remove_all(dataDir / "data");
        int toGame[2];
        ASSERT_EQ(::pipe(toGame), 0);
        const fs::path out = dataDir / "signal.out";
        fs::remove(out);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::dup2(toGame[0], 0);
            const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(o, 1);
            const int devnull = ::open("/dev/null", O_WRONLY);
            ::dup2(devnull, 2);
            ::close(toGame[1]);
            const std::string assets = (dataDir / "empty-assets").string();
            ::execl(CROAKTOWN_BINARY, CROAKTOWN_BINARY, "--headless", "--data-dir",
                    c.dataFolder.c_str(), "--assets", assets.c_str(), (char*)nullptr);
            ::_exit(127);
        }
        ::close(toGame[0]);
        const std::string line = "set pref.coins 4\n";  // set, never saved by a command
        ASSERT_EQ(::write(toGame[1], line.data(), line.size()), static_cast<ssize_t>(line.size()));
        // Its answer means it is now waiting for the next line.
        for (int i = 0; i < 600 && (!fs::exists(out) || fs::file_size(out) == 0); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ASSERT_GT(fs::file_size(out), 0u);
        ::kill(pid, c.signal);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ::close(toGame[1]);
        ASSERT_TRUE(WIFEXITED(status)) << "signal " << c.signal << " ended it unsaved";
        EXPECT_EQ(WEXITSTATUS(status), c.exitCode) << c.signal << " " << c.dataFolder;
        if (c.exitCode == 0) {
            ProgramRun after =
                runProgram("get pref.coins\n", {"--headless", "--data-dir", c.dataFolder,
                                                "--assets", (dataDir / "empty-assets").string()});
            EXPECT_EQ(after.lines, (std::vector<std::string>{R"({"ok":true,"value":4})"}));
        }
    }
}

// With no data folder at all the progress has nowhere to go: each save says so, and so does the
// exit code, instead of answering true for nothing written.
TEST_F(ProgramTest, NoDataFolderMeansEverySaveIsAnError) {
    fs::create_directories(dataDir / "empty-assets");
    ProgramRun r = runProgram("set pref.coins 9\nsave\n",
                              {"--headless", "--assets", (dataDir / "empty-assets").string()},
                              "env -u HOME -u XDG_DATA_HOME");
    ASSERT_EQ(r.lines.size(), 2u);
    EXPECT_NE(r.lines[1].find(R"("ok":false)"), std::string::npos) << r.lines[1];
    EXPECT_NE(r.lines[1].find("no data folder"), std::string::npos) << r.lines[1];
    EXPECT_EQ(r.exitCode, 1);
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

TEST_F(ProgramTest, ExitsNonZeroWhenItCannotStart) {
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

// Assets with a gameplay scene need their level file, checked before anything
// runs; the autoplay takes exactly the levels the file defines.
TEST_F(ProgramTest, TheLevelFileIsCheckedAtStart) {
    const fs::path assets = dataDir / "assets";
    fs::create_directories(assets / "scenes");
    std::ofstream(assets / "scenes" / "GamePlay.json") << R"({"name": "GamePlay", "objects": []})";
    const std::vector<std::string> args = {"--headless", "--data-dir", dataDir.string(), "--assets",
                                           assets.string()};
    auto saysOnce = [](const ProgramRun& r, const std::string& text) {
        int n = 0;
        for (const std::string& l : r.lines) n += l.find(text) != std::string::npos;
        return n == 1;
    };

    ProgramRun r = runProgram("scene\n", args, "", true);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(saysOnce(r, (assets / "levels.json").string() + ": no such file"));

    std::ofstream(assets / "levels.json")
        << R"({"levels": [{"level": 1, "menuPage": 1}, {"level": 2, "menuPage": 1, "timeLimit": -3}]})";
    r = runProgram("scene\n", args, "", true);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(saysOnce(r, "levels.json: level 2: timeLimit: -3 is outside 1 to 3600"));

    std::ofstream(assets / "levels.json")
        << R"({"levels": [{"level": 1, "menuPage": 1}, {"level": 2, "menuPage": 1}]})";
    r = runProgram("scene\n", args, "", true);
    EXPECT_EQ(r.exitCode, 0);
    std::vector<std::string> autoplay = args;
    autoplay.insert(autoplay.end(), {"--autoplay", "3"});
    r = runProgram("", autoplay, "", true);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(saysOnce(r, "from 1 to 2"));
}

}  // namespace
