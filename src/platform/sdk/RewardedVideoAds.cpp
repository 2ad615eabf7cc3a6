/*
 * Serves rewarded videos by placement name, with a result callback in place of a handle. Readiness
 * is worked out from times and flags in the ledger's VideoState, not from a load per ad. A served
 * show becomes a VideoShow that the ledger closes like other ads, and a refused one gets its
 * Failed answer through a posted callback. At most one video is on screen at a time, whatever its
 * placement.
 */
#include "platform/sdk/RewardedVideoAds.h"
#include "platform/core/Json.h"

namespace ct {

namespace {

// One video on screen; closes like any shown ad of the ledger.
class VideoShow : public AdUnit {
public:
    VideoShow(const std::string& placement, RewardedVideoAds::ResultCallback cb)
        : AdUnit(AdKind::Video, placement), cb_(std::move(cb)) {
        // There is no load step for this unit, so it starts out in the state that showFinished
        // expects.
        setState(State::Showing);
    }
    void loadFinished(bool) override {}
    void showFinished(ShowResult r) override {
        if (state() != State::Showing) return;
        // Left before the callback runs, so a callback that asks for another video is not refused
        // because of this one.
        setState(State::Shown);
        AdLedger::get().record("rewardedvideo", "result", unitId(), showResultName(r));
        if (cb_) Engine::current().guard(nullptr, "rewarded video result", [&] { cb_(r); });
    }

private:
    RewardedVideoAds::ResultCallback cb_;
};

}  // namespace

void RewardedVideoAds::initialize(const std::string& gameId, bool testMode) {
    auto& s = AdLedger::get().video;
    AdLedger& l = AdLedger::get();
    l.record("rewardedvideo", "initialize", gameId, {{"testMode", testMode}});
    if (s.initialized) return;  // a real SDK ignores later calls
    s.initialized = true;
    // Initialized at 10.0 s with the default 0.5, videos are ready from 10.5, although
    // isInitialized is true at once.
    s.readyFrom = Engine::current().unscaledTime() + l.loadSeconds;
}

bool RewardedVideoAds::isInitialized() { return AdLedger::get().video.initialized; }

bool RewardedVideoAds::isReady(const std::string& placement) {
    auto& s = AdLedger::get().video;
    AdLedger& l = AdLedger::get();
    double now = Engine::current().unscaledTime();
    bool ready = s.initialized && l.fills(AdKind::Video) && now + 1e-9 >= s.readyFrom &&
                 (!s.current || s.current->state() != AdUnit::State::Showing);
    // The wait counts from the start of the last show. A video shown at 20.0 and closed at 20.2 is
    // not ready again until 20.5; closed at 23.0, it does not hold the placement back.
    if (auto it = s.readyAgain.find(placement); it != s.readyAgain.end() && now + 1e-9 < it->second)
        ready = false;
    l.record("rewardedvideo", "isReady", placement, ready);
    return ready;
}

void RewardedVideoAds::show(const std::string& placement, ResultCallback callback) {
    auto& s = AdLedger::get().video;
    AdLedger& l = AdLedger::get();
    bool ready = s.initialized && l.fills(AdKind::Video) &&
                 Engine::current().unscaledTime() + 1e-9 >= s.readyFrom &&
                 (!s.current || s.current->state() != AdUnit::State::Showing);
    l.record("rewardedvideo", "show", placement, ready ? "shown" : "not ready");
    if (!ready) {
        // The SDK answers a show it cannot serve with Failed, still on the main thread.
        l.post([placement, callback] {
            AdLedger::get().record("rewardedvideo", "result", placement, "Failed");
            if (callback) callback(ShowResult::Failed);
        });
        return;
    }
    // This is the owning pointer that keeps the video alive, as the ledger's list is weak.
    // Replacing it from within the previous video's callback is fine, since the ledger holds that
    // one in a local pointer during the call.
    s.current = std::make_shared<VideoShow>(placement, std::move(callback));
    // The next video of this placement needs its own short load.
    s.readyAgain[placement] = Engine::current().unscaledTime() + l.loadSeconds;
    l.beginShow(s.current);
}

}  // namespace ct
