/*
 * Turns game events into analytics SDK calls. Screens and custom events become design event
 * strings joined with colons, while level starts, completions and failures become progression
 * events under GamePlay and Level. init hands the SDK the game key from the build settings.
 */
#include "services/Analytics.h"

#include <fmt/format.h>

#include "platform/sdk/AnalyticsSdk.h"
#include "state/BuildSettings.h"

namespace ct {

void Analytics::init() { AnalyticsSdk::get().initialize(CROAKTOWN_ANALYTICS_GAME_KEY); }

void Analytics::LogScreen(const std::string& screenName) {
    AnalyticsSdk::get().addDesignEvent("screenName:" + screenName);
}

// The value goes in as the last part of the string, so a skip of level 3 is sent as
// RewardedVideo:MivoSkipLevel:3.
void Analytics::LogEvent(const std::string& eventCategory, const std::string& eventName,
                         float value) {
    AnalyticsSdk::get().addDesignEvent(eventCategory + ":" + eventName + ":" + floatText(value));
}

void Analytics::LogLevelStart(int levelNo) {
    AnalyticsSdk::get().addProgressionEvent(ProgressionStatus::Start, "GamePlay", "Level", levelNo);
}

void Analytics::LogLevelComplete(int levelNo) {
    AnalyticsSdk::get().addProgressionEvent(ProgressionStatus::Complete, "GamePlay", "Level",
                                            levelNo);
}

void Analytics::LogLevelFail(int levelNo) {
    AnalyticsSdk::get().addProgressionEvent(ProgressionStatus::Fail, "GamePlay", "Level", levelNo);
}

std::string Analytics::floatText(float value) { return fmt::format("{}", value); }

}  // namespace ct
