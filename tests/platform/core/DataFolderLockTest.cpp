// Two copies of the game on one data folder: the second must not undo what the first saved.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/core/Engine.h"
#include "platform/prefs/FolderLock.h"
#include "platform/prefs/Prefs.h"

namespace fs = std::filesystem;

namespace ct {
namespace {

class DataFolderLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "ct-folder-lock-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
    }
    void TearDown() override { fs::remove_all(dir); }
    EngineConfig config() const {
        EngineConfig cfg;
        cfg.dataDir = dir.string();
        cfg.echoLog = false;
        return cfg;
    }
    fs::path dir;
};

TEST_F(DataFolderLockTest, SecondCopyRunsOnDefaultsAndSavesNothing) {
    {
        Engine first(config());
        first.prefs().setInt("unlockedLevels", 3);
        ASSERT_TRUE(first.prefs().save());
    }
    // The other copy is still running: it holds the folder.
    FolderLock other(dir.string());
    ASSERT_EQ(other.state(), FolderLock::State::Held);
    {
        Engine second(config());
        Prefs& prefs = second.prefs();
        EXPECT_TRUE(prefs.all().empty());
        EXPECT_NE(prefs.refusal().find("another copy of the game (process " +
                                       std::to_string(::getpid()) + ")"),
                  std::string::npos)
            << prefs.refusal();
        EXPECT_NE(prefs.refusal().find(dir.string()), std::string::npos);
        prefs.setInt("unlockedLevels", 1);
        EXPECT_FALSE(prefs.save());
        EXPECT_FALSE(prefs.save());
        EXPECT_TRUE(prefs.lastSaveFailed());
        EXPECT_EQ(prefs.saveError(), prefs.refusal());
        second.quit();  // the save at quit is refused too
        // Said once, at the start, however often it saves.
        ASSERT_EQ(second.log().errorCount(), 1u);
        EXPECT_NE(second.log().lines()[0].text.find("progress will not be saved"),
                  std::string::npos);
    }
    EXPECT_EQ(FolderLock(dir.string()).state(), FolderLock::State::Taken);
}

TEST_F(DataFolderLockTest, TheLockIsHeldForTheEngineLifeAndThenFree) {
    {
        Engine e(config());
        EXPECT_EQ(FolderLock(dir.string()).state(), FolderLock::State::Taken);
        e.prefs().setInt("currency", 507);
        ASSERT_TRUE(e.prefs().save());
    }
    Engine again(config());
    EXPECT_EQ(again.prefs().getInt("currency"), 507);
    EXPECT_TRUE(again.prefs().refusal().empty());
    EXPECT_EQ(again.log().errorCount(), 0u);
}

}  // namespace
}  // namespace ct
