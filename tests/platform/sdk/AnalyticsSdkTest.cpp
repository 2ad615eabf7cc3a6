/*
 * Records events through the analytics SDK and checks both places they end up: the JSON lines file
 * in the engine's data folder, and the list kept in memory. Each test gets its own temporary
 * folder, passed in through the config before the base fixture starts. Where the file cannot be
 * opened, the in-memory list must still hold the events.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Json.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "support/EngineFixture.h"

namespace ct {
namespace {

namespace fs = std::filesystem;

class AnalyticsSdkTest : public test::EngineFixture {
protected:
    void SetUp() override {
        // The random seed and the test name keep this folder apart from that of another test. It
        // is emptied first, because leftover lines would break the line count.
        dir = fs::temp_directory_path() /
              ("ct-analytics-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        config.dataDir = dir.string();
        EngineFixture::SetUp();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        fs::remove_all(dir);
    }
    fs::path dir;
};

TEST_F(AnalyticsSdkTest, EventsAreAppendedAsJsonLines) {
    auto& sdk = AnalyticsSdk::get();
    sdk.initialize("key");
    // A repeated initialize is counted, yet writes no event line: the file holds only the two
    // events added below.
    sdk.initialize("key");
    EXPECT_EQ(sdk.initializeCount(), 2);
    sdk.addDesignEvent("screenName:MainMenu");
    sdk.addProgressionEvent(ProgressionStatus::Complete, "GamePlay", "Level", 3);

    std::ifstream in(dir / "analytics.jsonl");
    std::string line;
    std::vector<Json> lines;
    while (std::getline(in, line)) lines.push_back(Json::parse(line));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["kind"], "design");
    EXPECT_EQ(lines[0]["id"], "screenName:MainMenu");
    EXPECT_EQ(lines[1]["status"], "Complete");
    EXPECT_EQ(lines[1]["progression01"], "GamePlay");
    EXPECT_EQ(lines[1]["progression02"], "Level");
    EXPECT_EQ(lines[1]["score"], 3);
    EXPECT_TRUE(lines[0]["timestamp"].get<std::string>().ends_with("Z"));

    size_t cursor = 0;
    // The call moves cursor past what it returned. From 0 it yields two events, and the next call
    // with the same variable yields only "x".
    EXPECT_EQ(sdk.eventsSince(cursor).size(), 2u);
    sdk.addDesignEvent("x");
    auto more = sdk.eventsSince(cursor);
    ASSERT_EQ(more.size(), 1u);
    EXPECT_EQ(more[0].id, "x");
}

TEST_F(AnalyticsSdkTest, UnwritableFileIsOneErrorAndEventsStayInMemory) {
    fs::create_directories(dir / "analytics.jsonl");  // a folder where the file should be
    auto& sdk = AnalyticsSdk::get();
    sdk.addDesignEvent("a");
    sdk.addDesignEvent("b");
    EXPECT_EQ(sdk.events().size(), 2u);
    // Two events fail to reach the file, but the failure is reported once, not per event.
    EXPECT_EQ(errorCount(), 1u);
}

}  // namespace
}  // namespace ct
