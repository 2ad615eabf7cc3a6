/*
 * Runs the ad and analytics console commands as text lines and checks both the JSON reply and the
 * state they leave in AdLedger and AnalyticsSdk. A reply has "ok", then "value" on success or
 * "error" on failure. The fixture builds a console on the running engine and installs the commands
 * on it before any line is run.
 */
#include <gtest/gtest.h>

#include "platform/console/Console.h"
#include "platform/sdk/AdLedger.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "platform/sdk/InterstitialAd.h"
#include "platform/sdk/SdkConsole.h"
#include "support/EngineFixture.h"

namespace ct {
namespace {

class SdkConsoleTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        console = std::make_unique<Console>(*engine);
        installSdkCommands(*console);
    }
    void TearDown() override {
        // The console was built on the engine, so it goes first, while the engine is still there.
        console.reset();
        EngineFixture::TearDown();
    }
    Json run(const std::string& line) { return console->run(line); }
    std::unique_ptr<Console> console;
};

TEST_F(SdkConsoleTest, AdfillSwitchesOneKindOrAll) {
    Json r = run("adfill interstitial off");
    ASSERT_TRUE(r["ok"]) << r.dump();
    EXPECT_FALSE(AdLedger::get().fills(AdKind::Interstitial));
    EXPECT_TRUE(AdLedger::get().fills(AdKind::Banner));
    EXPECT_EQ(r["value"]["interstitial"], false);
    run("adfill all off");
    for (auto k : {AdKind::Banner, AdKind::Interstitial, AdKind::Rewarded, AdKind::Video})
        EXPECT_FALSE(AdLedger::get().fills(k));
    // Neither the kind nor the state depends on case. Video is switched on after everything was
    // switched off, so the command itself must have done it.
    run("adfill Video ON");
    EXPECT_TRUE(AdLedger::get().fills(AdKind::Video));
}

TEST_F(SdkConsoleTest, BadArgumentsAreErrorsThatChangeNothing) {
    // Covers missing arguments, an unknown kind, state or result, and extra words after commands
    // that take none.
    for (const char* line : {"adfill", "adfill banner", "adfill popup on", "adfill banner maybe",
                             "adresult", "adresult Watched", "ads now", "events all"}) {
        Json r = run(line);
        EXPECT_FALSE(r["ok"]) << line;
        EXPECT_FALSE(r["error"].get<std::string>().empty()) << line;
    }
    // Fill on and Finished are the starting values, so they show that no rejected line was half
    // applied.
    EXPECT_TRUE(AdLedger::get().fills(AdKind::Banner));
    EXPECT_EQ(AdLedger::get().nextResult(), ShowResult::Finished);
}

TEST_F(SdkConsoleTest, AdresultPicksTheNextRewardedOutcome) {
    Json r = run("adresult skipped");
    ASSERT_TRUE(r["ok"]) << r.dump();
    // The reply gives the result's proper name, "Skipped", whatever case was typed.
    EXPECT_EQ(r["value"], "Skipped");
    EXPECT_EQ(AdLedger::get().nextResult(), ShowResult::Skipped);
}

TEST_F(SdkConsoleTest, AdsAndEventsListWhatCameSinceTheLastCall) {
    auto ad = InterstitialAd::create("unit-7");
    ad->loadAd(AdRequest::Builder().addKeyword("game").build());
    Json first = run("ads");
    ASSERT_TRUE(first["ok"]);
    // Creating and loading make one record each. No frame has run, so the load's answer cannot add
    // a third.
    ASSERT_EQ(first["value"].size(), 2u);
    EXPECT_EQ(first["value"][0]["action"], "interstitial.create");
    EXPECT_EQ(first["value"][1]["unit"], "unit-7");
    // The command remembers how far it has listed, so a repeat with nothing new returns an empty
    // list.
    EXPECT_TRUE(run("ads")["value"].empty());

    AnalyticsSdk::get().addDesignEvent("screenName:MainMenu");
    Json ev = run("events");
    ASSERT_EQ(ev["value"].size(), 1u);
    EXPECT_EQ(ev["value"][0]["id"], "screenName:MainMenu");
    EXPECT_TRUE(run("events")["value"].empty());
}

}  // namespace
}  // namespace ct
