/*
 * Calls the analytics functions and checks the events that the SDK object has recorded. Design
 * events join their parts into one colon-separated id, while progression events keep status, names
 * and score in separate fields. The SDK is a shared object, and the tests read its events back in
 * call order.
 */
#include <gtest/gtest.h>

#include "platform/sdk/AnalyticsSdk.h"
#include "services/Analytics.h"
#include "support/RunStateFixture.h"

namespace ct {
namespace {

class AnalyticsTest : public test::RunStateFixture {
protected:
    // Needs at least one recorded event, since back() on an empty list is undefined.
    const AnalyticsEvent& last() { return AnalyticsSdk::get().events().back(); }
};

TEST_F(AnalyticsTest, DesignIdentifiers) {
    struct Case {
        std::function<void()> call;
        const char* id;
    };
    // The number is written in its short float form: 4.0f gives 4 without a decimal point, and a
    // third gives 0.33333334, where a double would print more digits.
    const Case cases[] = {
        {[] { Analytics::LogScreen("MainMenu"); }, "screenName:MainMenu"},
        {[] { Analytics::LogScreen("GamePlay:3"); }, "screenName:GamePlay:3"},
        {[] { Analytics::LogScreen(""); }, "screenName:"},
        {[] { Analytics::LogEvent("GamePlay", "MinutesPlayed:GreaterThanTwo", 2.5f); },
         "GamePlay:MinutesPlayed:GreaterThanTwo:2.5"},
        {[] { Analytics::LogEvent("GamePlay", "MinutesPlayed:GreaterThanZero", 0.5f); },
         "GamePlay:MinutesPlayed:GreaterThanZero:0.5"},
        {[] { Analytics::LogEvent("RewardedVideo", "MivoSkipLevel", 4.0f); },
         "RewardedVideo:MivoSkipLevel:4"},
        {[] { Analytics::LogEvent("GamePlay", "RewardedVideo:UnlockCharacter", 1.0f); },
         "GamePlay:RewardedVideo:UnlockCharacter:1"},
        {[] { Analytics::LogEvent("GamePlay", "MinutesPlayed:GreaterThanZero", 1.0f / 3.0f); },
         "GamePlay:MinutesPlayed:GreaterThanZero:0.33333334"},
    };
    for (const auto& c : cases) {
        c.call();
        EXPECT_EQ(last().kind, "design");
        EXPECT_EQ(last().id, c.id);
    }
}

TEST_F(AnalyticsTest, ProgressionEventsCarryStatusNamesAndLevel) {
    Analytics::LogLevelStart(3);
    Analytics::LogLevelComplete(3);
    Analytics::LogLevelFail(7);
    const auto& ev = AnalyticsSdk::get().events();
    ASSERT_EQ(ev.size(), 3u);
    const char* statuses[] = {"Start", "Complete", "Fail"};
    // The level number travels as the score, so level 7 failed gives 7.
    const int scores[] = {3, 3, 7};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(ev[i].kind, "progression");
        EXPECT_EQ(ev[i].id, statuses[i]);
        EXPECT_EQ(ev[i].progression01, "GamePlay");
        EXPECT_EQ(ev[i].progression02, "Level");
        EXPECT_EQ(ev[i].score, scores[i]);
    }
}

TEST_F(AnalyticsTest, InitToleratesRepeatedCalls) {
    Analytics::init();
    Analytics::init();
    // Both calls reach the SDK; the wrapper does not filter the second.
    EXPECT_EQ(AnalyticsSdk::get().initializeCount(), 2);
    EXPECT_FALSE(AnalyticsSdk::get().gameKey().empty());
}

}  // namespace
}  // namespace ct
