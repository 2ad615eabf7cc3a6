/*
 * Drives the level list by its own buttons and by stored progress, and checks the locks, marks,
 * pages, choice and start of the gameplay scene. Progress comes from unlockedLevels and
 * skippedLevels in the prefs, so a test writes them before show() loads the list. The chosen level
 * travels in the static GC::activeLevel, which outlives a scene load; it picks the page the list
 * opens on and tells what a press has chosen.
 */
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <vector>

#include "frontend/FrontendFixture.h"
#include "frontend/LevelSelection.h"
#include "platform/core/Json.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace ct {
namespace {

using GC = GameConstants;

// In page order: index 0 here is page 1 in the checks below.
const char* const kPages[] = {"FirstLevels", "SecondLevels", "ThirdLevels"};

// Three story levels a page; the free roam, level 10, is on the last page too.
constexpr int kLevels = 10;
// `n` counts from 1. Level 4 gives (4 - 1) / 3 = 1, the second page; level 10 gives 3, which the
// min holds at 2, the last index of kPages.
std::string levelPath(int n) {
    return std::string("/Canvas/") + kPages[std::min((n - 1) / 3, 2)] + "/Level" +
           std::to_string(n);
}

class LevelSelectionTest : public test::FrontendFixture {
protected:
    // Call it only while the LevelSelection scene is loaded: the result of the search is
    // dereferenced as it is.
    LevelSelection& ls() { return *engine->findObjectOfType<LevelSelection>(); }
    // Gives 1 to 3, or 0 with no page on. Were two on together, the later one would be returned,
    // so the count is checked too.
    int pageOnScreen() {
        int page = 0, shown = 0;
        for (int p = 0; p < 3; ++p)
            if (on(std::string("/Canvas/") + kPages[p])) page = p + 1, ++shown;
        EXPECT_EQ(shown, 1) << "exactly one page at a time";
        return page;
    }
};

TEST_F(LevelSelectionTest, LocksAndCompletedMarksFollowTheOpenLevel) {
    struct Case {
        int unlocked;   // -1: no key yet
        int open;       // levels 1..open have no lock
        int completed;  // levels 1..completed carry the mark
    };
    // Out-of-range stored values read as the nearest end (INT_MIN once marked every level).
    const Case cases[] = {{-1, 1, 0},  {1, 1, 0},    {4, 4, 3},    {9, 9, 8},
                          {10, 10, 9}, {11, 10, 10}, {31, 10, 10}, {INT_MIN, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("unlockedLevels " + std::to_string(c.unlocked));
        // The prefs keep their values from case to case, so "no key" has to be made by deleting
        // it.
        if (c.unlocked == -1)
            engine->prefs().deleteKey(GC::unlockedLevels);
        else
            engine->prefs().setInt(GC::unlockedLevels, c.unlocked);
        show("LevelSelection");
        for (int n = 1; n <= kLevels; ++n) {
            SCOPED_TRACE("level " + std::to_string(n));
            // With 4 stored, levels 5 to 10 are locked, 1 to 3 carry the mark and 4 has neither.
            // Both 10 and 11 open every level, but only 11 marks the tenth as completed.
            EXPECT_EQ(obj(levelPath(n) + "/Lock").activeSelf(), n > c.open);
            EXPECT_EQ(obj(levelPath(n) + "/Complete").activeSelf(), n <= c.completed);
        }
        // Nothing has been chosen yet, so there is nothing to confirm.
        EXPECT_FALSE(on("/Canvas/SelectBtn"));
    }
}

// Only the levels the gameplay scene has can be chosen, however they are asked for.
TEST_F(LevelSelectionTest, LevelsPastTheSceneAreNotChosen) {
    // 31 is past every number tried below, so a lock cannot be what turns 11 and 30 down; only the
    // range check can.
    engine->prefs().setInt(GC::unlockedLevels, 31);
    show("LevelSelection");
    auto& choice = *engine->findObjectOfType<LevelSelection>();
    // Called directly, because no button on the pages asks for a number outside 1 to 10.
    choice.selectLevel(10);
    EXPECT_EQ(GC::activeLevel, 10);
    for (int bad : {11, 30, 0}) {
        SCOPED_TRACE(bad);
        choice.selectLevel(bad);
        EXPECT_EQ(GC::activeLevel, 10);
        EXPECT_NE(errors().find("is not a level (1 to 10)"), std::string::npos) << errors();
    }
}

TEST_F(LevelSelectionTest, ALockedChoiceKeepsTheLastOpenOne) {
    engine->prefs().setInt(GC::unlockedLevels, 4);
    show("LevelSelection");
    press(levelPath(3));
    EXPECT_EQ(GC::activeLevel, 3);
    EXPECT_TRUE(on("/Canvas/SelectBtn"));
    // Levels 5 and 6 are on the second page, and press() fails if the UI refuses the button.
    press("/Canvas/NextBtn");
    press(levelPath(6));
    EXPECT_EQ(GC::activeLevel, 3);
    // The kept choice cannot be confirmed from here: the locked press hides the button although
    // activeLevel is still 3.
    EXPECT_FALSE(on("/Canvas/SelectBtn"));
    EXPECT_TRUE(on("/Canvas/LevelLockedPanel"));
    // Closed before the next press, so that the last check sees the panel opened again by level 5.
    press("/Canvas/LevelLockedPanel/Box/OkBtn");
    EXPECT_FALSE(on("/Canvas/LevelLockedPanel"));
    press(levelPath(5));
    EXPECT_TRUE(on("/Canvas/LevelLockedPanel")) << "level 5 is locked at 4";
}

// A skip opens the next level like a win, but the level shows it was skipped;
// a store from before skips were kept (no key) shows its marks as it did.
TEST_F(LevelSelectionTest, SkippedLevelsCarryTheirOwnMarkNotTheStar) {
    struct Case {
        int unlocked;
        int skipped;  // -1: no key; else one bit per level, bit 0 level 1
        std::vector<int> stars, skips;
    };
    // Level n has bit n - 1, and the bit counts only for a level already passed. In the last row
    // bits 0, 2 and 9 give levels 1, 3 and 10 the skipped mark, and the other seven keep the star.
    const Case cases[] = {
        {4, -1, {1, 2, 3}, {}},
        {4, 0b10, {1, 3}, {2}},
        {4, 0b1000, {1, 2, 3}, {}},  // level 4 is open, not passed: no mark at all
        {11, 0b1000000101, {2, 4, 5, 6, 7, 8, 9}, {1, 3, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("skipped " + std::to_string(c.skipped));
        engine->prefs().setInt(GC::unlockedLevels, c.unlocked);
        // Storing -1 would not do for "no key", since all its bits are set.
        if (c.skipped < 0)
            engine->prefs().deleteKey(GC::skippedLevels);
        else
            engine->prefs().setInt(GC::skippedLevels, c.skipped);
        show("LevelSelection");
        std::vector<int> stars, skips;
        for (int n = 1; n <= kLevels; ++n) {
            if (obj(levelPath(n) + "/Complete").activeSelf()) stars.push_back(n);
            if (obj(levelPath(n) + "/Skipped").activeSelf()) skips.push_back(n);
        }
        // Comparing whole lists catches a missing mark, an extra one and a level that carries
        // both.
        EXPECT_EQ(stars, c.stars);
        EXPECT_EQ(skips, c.skips);
    }
}

TEST_F(LevelSelectionTest, OpensOnThePageOfTheLevelPlayedLast) {
    engine->prefs().setInt(GC::unlockedLevels, 11);
    // Pairs of activeLevel and page: the first and last level of each page, then 11, which is past
    // the end and still opens the last page.
    const std::pair<int, int> cases[] = {{1, 1}, {3, 1}, {4, 2}, {6, 2}, {7, 3}, {10, 3}, {11, 3}};
    for (auto [level, page] : cases) {
        SCOPED_TRACE("activeLevel " + std::to_string(level));
        // Set before show(), as the page is settled when the list starts.
        GC::activeLevel = level;
        show("LevelSelection");
        EXPECT_EQ(pageOnScreen(), page);
        // The component counts its pages from 1 as well, and its number has to agree with what is
        // visible.
        EXPECT_EQ(ls().activeLevelScreen, page);
        EXPECT_EQ(GC::activeLevel, level) << "opening the list chooses nothing";
    }
}

// Wherever the pointer rests, a page change never puts another level under
// it: each level has its own place on screen, and the page buttons are clear
// of them all.
TEST_F(LevelSelectionTest, PagingNeverPutsAnotherLevelWhereOneStood) {
    show("LevelSelection");
    struct Placed {
        std::string what;
        ScreenRect rect;
    };
    // Gathers the places from all three pages first, because the layout is read again after each
    // page change.
    std::vector<Placed> seen;
    for (int p = 0; p < 3; ++p) {
        for (const UiElement& e : UiSystem::get().layout()) {
            const std::string path = e.object->path();
            const std::string page = std::string("/Canvas/") + kPages[p] + "/Level";
            // The second search drops what lies inside a level button:
            // "/Canvas/FirstLevels/Level1" is kept, while "/Canvas/FirstLevels/Level1/Lock" has a
            // further slash and is not.
            const bool level =
                path.rfind(page, 0) == 0 && path.find('/', page.size()) == std::string::npos;
            if (level || path == "/Canvas/NextBtn" || path == "/Canvas/PrevBtn")
                seen.push_back({level ? e.object->name() : path, e.rect});
        }
        press("/Canvas/NextBtn");
    }
    // Ten levels seen once and two page buttons seen three times make 16. Without this count an
    // empty layout would pass the loop below.
    ASSERT_EQ(seen.size(), 10u + 3 * 2);
    for (size_t a = 0; a < seen.size(); ++a)
        for (size_t b = a + 1; b < seen.size(); ++b) {
            if (seen[a].what == seen[b].what) continue;  // the same button on each page
            const ScreenRect &ra = seen[a].rect, &rb = seen[b].rect;
            // The comparisons are strict, so rectangles that only share an edge do not overlap:
            // one ending at x = 100 and one starting there are apart.
            const bool overlap = ra.min.x < rb.max().x && rb.min.x < ra.max().x &&
                                 ra.min.y < rb.max().y && rb.min.y < ra.max().y;
            EXPECT_FALSE(overlap) << seen[a].what << " and " << seen[b].what;
        }
}

TEST_F(LevelSelectionTest, PagesWrapBothWays) {
    show("LevelSelection");
    EXPECT_EQ(pageOnScreen(), 1);
    // Three steps forward end on page 1 again, so the first step back has to wrap too.
    const int want[] = {2, 3, 1};
    for (int w : want) {
        press("/Canvas/NextBtn");
        EXPECT_EQ(pageOnScreen(), w);
    }
    press("/Canvas/PrevBtn");
    EXPECT_EQ(pageOnScreen(), 3);
    press("/Canvas/PrevBtn");
    EXPECT_EQ(pageOnScreen(), 2);
}

TEST_F(LevelSelectionTest, PlayingWithoutAChoiceStartsLevelOne) {
    // Level 4 is open at 5, so the fall back to level 1 comes from the missing choice and not from
    // a lock.
    engine->prefs().setInt(GC::unlockedLevels, 5);
    GC::activeLevel = 4;  // left from an earlier game
    show("LevelSelection");
    ls().toGamePlay();
    EXPECT_TRUE(on("/Canvas/Loading"));
    // Checked before the scene changes: the level is settled by the call itself.
    EXPECT_EQ(GC::activeLevel, 1);
    EXPECT_TRUE(reach("GamePlay"));
}

// The loading screen follows the load and lets the level in only once the
// load holds at 0.9.
TEST_F(LevelSelectionTest, TheLoadingScreenActivatesTheLevelAtNinetyPercent) {
    engine->prefs().setInt(GC::unlockedLevels, 3);
    show("LevelSelection");
    press(levelPath(2));
    press("/Canvas/SelectBtn");
    ASSERT_TRUE(on("/Canvas/Loading"));
    Slider& bar = *obj("/Canvas/Loading/Bar").getComponent<Slider>();
    std::vector<float> seen;
    // The scene name is tested before each read because `bar` belongs to the level list and goes
    // with it. The limit of 30 ends the loop if the load never finishes.
    while (engine->sceneName() == "LevelSelection" && seen.size() < 30) {
        seen.push_back(bar.value);
        // The log line and the full bar must come together, neither a frame before the other.
        EXPECT_EQ(logCount("progress: complete") > 0, bar.value == 1.0f);
        engine->frame();
    }
    EXPECT_EQ(engine->sceneName(), "GamePlay");
    EXPECT_EQ(GC::activeLevel, 2);
    // Enough samples for the comparison of neighbours below to mean something.
    ASSERT_GE(seen.size(), 3u);
    EXPECT_LT(seen.front(), 1.0f);
    for (size_t i = 1; i < seen.size(); ++i)
        EXPECT_GE(seen[i], seen[i - 1]) << "the bar never goes back";
    EXPECT_EQ(logCount("progress: complete"), 1);
    EXPECT_EQ(errors(), "");
}

// A level whose scene cannot be built (a template it names is gone) says why
// on the level choice, from the loading screen or the direct start, instead of
// leaving the loading screen up for ever.
TEST_F(LevelSelectionTest, ALevelThatCannotLoadSaysWhyOnTheLevelChoice) {
    namespace fs = std::filesystem;
    const std::string before = config.assetsDir;
    // Made absolute because a relative link target would be looked up from the folder holding the
    // link, not from the working directory.
    const fs::path real = fs::absolute(before);
    // The process id keeps test processes that run at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("ct_noload_" + std::to_string(::getpid()));
    for (const char* missing : {"Grenade", "HomingMissile", "Civilian1"}) {
        for (const bool loadingScreen : {true, false}) {
            SCOPED_TRACE(std::string(missing) +
                         (loadingScreen ? " behind the loading screen" : ""));
            // The game's assets, one template short.
            fs::remove_all(dir);
            // A real folder, filled link by link, since a link to the whole of templates would
            // bring the left-out one back.
            fs::create_directories(dir / "templates");
            for (const auto& e : fs::directory_iterator(real))
                if (e.path().filename() != "templates")
                    fs::create_directory_symlink(e.path(), dir / e.path().filename());
            for (const auto& t : fs::directory_iterator(real / "templates"))
                if (t.path().stem() != missing)
                    fs::create_symlink(t.path(), dir / "templates" / t.path().filename());
            // The engine takes its config when it is built, so a changed assetsDir needs a new
            // one.
            engine.reset();
            config.assetsDir = dir.string();
            engine = std::make_unique<Engine>(config);
            show("LevelSelection");
            if (loadingScreen) {
                press(levelPath(1));
                press("/Canvas/SelectBtn");
            } else {
                ls().toGamePlay();
            }
            for (int i = 0; i < 10; ++i) engine->frame();
            EXPECT_EQ(engine->sceneName(), "LevelSelection");
            EXPECT_FALSE(on("/Canvas/Loading"));
            ASSERT_TRUE(on("/Canvas/LoadFailedPanel"));
            const std::string shown =
                obj("/Canvas/LoadFailedPanel/Box/Body").getComponent<Text>()->text;
            // The message has to name both the scene file and the template that stopped it.
            EXPECT_NE(shown.find("scenes/GamePlay.json"), std::string::npos) << shown;
            EXPECT_NE(shown.find(std::string("no template named '") + missing + "'"),
                      std::string::npos)
                << shown;
            // The folder the assets lie in on this machine stays out of the text shown to the
            // player.
            EXPECT_EQ(shown.find(dir.string()), std::string::npos) << shown;
            press("/Canvas/LoadFailedPanel/Box/OkBtn");
            EXPECT_FALSE(on("/Canvas/LoadFailedPanel"));
        }
    }
    config.assetsDir = before;
    // The engine goes before the folder it was reading from is removed.
    engine.reset();
    fs::remove_all(dir);
}

TEST_F(LevelSelectionTest, TheTenthButtonOpensTheFreeRoamOnceNineIsDone) {
    // Each page's buttons, and the levels they choose.
    show("LevelSelection");
    std::vector<int> chosen;
    for (int p = 0; p < 3; ++p)
        for (const auto& child : obj(std::string("/Canvas/") + kPages[p]).children()) {
            Button* b = child->getComponent<Button>();
            ASSERT_NE(b, nullptr) << child->name();
            // The level is read from the button's single click action, not from its name, so a
            // button wired to the wrong level is found.
            ASSERT_EQ(b->onClick.size(), 1u) << child->name();
            chosen.push_back(b->onClick[0].arg.get<int>());
        }
    EXPECT_EQ(chosen, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));

    // At 9 the ninth level is open but not done, so the tenth is locked; 10 means nine is done. 10
    // must come last, as the start of the game below uses the choice it leaves.
    for (int unlocked : {9, 10}) {
        SCOPED_TRACE("unlockedLevels " + std::to_string(unlocked));
        engine->prefs().setInt(GC::unlockedLevels, unlocked);
        // Puts the list on page 1, so two presses of NextBtn reach the third page, and is the
        // value a locked press has to leave alone.
        GC::activeLevel = 1;
        show("LevelSelection");
        press("/Canvas/NextBtn");
        press("/Canvas/NextBtn");
        press(levelPath(10));
        EXPECT_EQ(on("/Canvas/SelectBtn"), unlocked == 10);
        EXPECT_EQ(on("/Canvas/LevelLockedPanel"), unlocked == 9);
        EXPECT_EQ(GC::activeLevel, unlocked == 10 ? 10 : 1);
    }
    press("/Canvas/SelectBtn");
    ASSERT_TRUE(reach("GamePlay", 5.0));
    engine->frame();  // the scene starts
    EXPECT_EQ(GC::activeLevel, 10);
    EXPECT_TRUE(obj("/Levels/Level10").activeSelf());
    EXPECT_EQ(errors(), "");
}

TEST_F(LevelSelectionTest, TheBackKeyGoesToTheCarsAndTheMenuButtonHome) {
    show("LevelSelection");
    key("escape");
    EXPECT_TRUE(reach("VehicleSelection"));
    // The back key has left the list, so it is loaded again for the menu button.
    show("LevelSelection");
    press("/Canvas/MenuBtn");
    EXPECT_TRUE(reach("MainMenu"));
}

TEST_F(LevelSelectionTest, StartsTheClockAndReportsTheScreen) {
    // A stopped clock, as a pause would leave it, must not carry over into the list.
    engine->setTimeScale(0.0f);
    show("LevelSelection");
    EXPECT_EQ(engine->timeScale(), 1.0f);
    // Other events may be in the record too, so one match anywhere is enough.
    bool reported = false;
    for (auto& e : AnalyticsSdk::get().events())
        reported = reported || e.id == "screenName:LevelSelection";
    EXPECT_TRUE(reported);
}

}  // namespace
}  // namespace ct
