#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Json.h"
#include "platform/core/Reflection.h"
#include "platform/sdk/AdKinds.h"
#include "platform/sdk/AdScreen.h"

namespace ct {

// One call to an ad SDK or one outcome, as the console's `ads` lists it.
struct AdRecord {
    double time = 0;  // unscaled seconds
    std::string sdk;  // "mobileads" or "rewardedvideo"
    std::string action;
    std::string unit;  // unit id or placement
    Json detail;
    Json toJson() const;
};

class AdUnit;

// State shared by the stand-in ad SDKs of one engine: what was asked of them,
// whether each kind fills, the result of the next rewarded video, and the
// loads and shows in flight. No network: a load fills after `loadSeconds` of
// real time unless fill is off for its kind.
class AdLedger : public System {
public:
    // The ledger of the running engine, added to it on first use.
    static AdLedger& get();

    void record(std::string sdk, std::string action, std::string unit, Json detail = nullptr);
    const std::vector<AdRecord>& records() const { return records_; }
    std::vector<AdRecord> recordsSince(size_t& cursor) const;

    bool fills(AdKind k) const { return fill_[static_cast<int>(k)]; }
    void setFill(AdKind k, bool on) { fill_[static_cast<int>(k)] = on; }
    // The result the next rewarded video ends with (Finished unless set);
    // taking it puts the default back.
    ShowResult nextResult() const { return nextResult_; }
    void setNextResult(ShowResult r) { nextResult_ = r; }
    ShowResult takeNextResult();

    float loadSeconds = 0.5f;

    // Handles call these.
    void beginLoad(const std::shared_ptr<AdUnit>& unit);
    void beginShow(const std::shared_ptr<AdUnit>& unit);
    // Runs `fn` at the start of the next frame, on the main thread.
    void post(std::function<void()> fn);

    // With this on (the default of a windowed engine) a shown ad stays up as
    // a full-screen panel until the player closes it, which calls
    // finishShowing; otherwise it closes at the start of the next frame.
    void setPresentsAds(bool on) { presents_ = on; }
    bool presentsAds() const { return presents_; }
    std::shared_ptr<AdUnit> showing() const;
    void finishShowing(ShowResult r);
    const AdScreen& screen() const { return screen_; }

    void beginFrame() override;

    // SDK-wide state, per engine.
    std::string mobileAdsAppId;
    struct VideoState {
        bool initialized = false;
        double readyFrom = 0;
        std::map<std::string, double> readyAgain;  // placement: ready again from
        std::shared_ptr<AdUnit> current;
    } video;

private:
    struct PendingLoad {
        std::weak_ptr<AdUnit> unit;
        double due;
        uint64_t ticket;
    };
    std::vector<AdRecord> records_;
    bool fill_[4] = {true, true, true, true};
    ShowResult nextResult_ = ShowResult::Finished;
    std::vector<PendingLoad> loads_;
    std::vector<std::weak_ptr<AdUnit>> shows_;
    std::vector<std::function<void()>> posted_;
    bool presents_ = false;
    AdScreen screen_;
};

// Base of the ad handles the SDK hands out. Created through each kind's
// `create`, shared by whoever holds it.
class AdUnit : public std::enable_shared_from_this<AdUnit> {
public:
    enum class State { Idle, Loading, Loaded, Failed, Showing, Shown, Destroyed };

    AdUnit(AdKind kind, std::string unitId) : kind_(kind), unitId_(std::move(unitId)) {}
    virtual ~AdUnit() = default;
    AdUnit(const AdUnit&) = delete;
    AdUnit& operator=(const AdUnit&) = delete;

    AdKind kind() const { return kind_; }
    const std::string& unitId() const { return unitId_; }
    State state() const { return state_; }
    bool isLoaded() const { return state_ == State::Loaded; }
    uint64_t loadTicket() const { return ticket_; }

    // Called by the ledger when a load is over or a shown ad is closed.
    virtual void loadFinished(bool filled) = 0;
    virtual void showFinished(ShowResult r) = 0;

protected:
    void setState(State s) { state_ = s; }
    void nextTicket() { ++ticket_; }
    const char* sdkName() const { return kind_ == AdKind::Video ? "rewardedvideo" : "mobileads"; }
    // The mobile ads handles' load, `what` naming it in the records
    // ("banner.load"...): a destroyed unit stays dead, any other loads afresh.
    void startLoad(const char* what, Json request);
    // Records the outcome and sets the state; true when the load filled.
    bool settleLoad(const char* what, bool filled);

private:
    AdKind kind_;
    std::string unitId_;
    State state_ = State::Idle;
    uint64_t ticket_ = 0;
};

}  // namespace ct
