/*
 * Drives ad loads and shows from the engine's frame loop and logs them. Handles queue work through
 * beginLoad, beginShow and post; beginFrame then runs posted callbacks, answers due loads and
 * deals with shows, in that order. The load and show queues hold weak pointers, so an ad that
 * nobody else keeps alive is dropped without an answer. The AdUnit helpers at the end hold the
 * state changes and records that the loading handles share.
 */
#include "platform/sdk/AdLedger.h"
#include "platform/core/Json.h"

#include <algorithm>

namespace ct {

namespace {
// Indexed by enum value, so the order must follow AdKind and the bound in adKindFromName must
// match the length.
const char* kKindNames[] = {"banner", "interstitial", "rewarded", "video"};
const char* kResultNames[] = {"Failed", "Skipped", "Finished"};
}  // namespace

const char* adKindName(AdKind k) { return kKindNames[static_cast<int>(k)]; }

std::optional<AdKind> adKindFromName(const std::string& name) {
    for (int i = 0; i < 4; ++i)
        if (name == kKindNames[i]) return static_cast<AdKind>(i);
    return std::nullopt;
}

const char* showResultName(ShowResult r) { return kResultNames[static_cast<int>(r)]; }

std::optional<ShowResult> showResultFromName(const std::string& name) {
    for (int i = 0; i < 3; ++i)
        if (name == kResultNames[i]) return static_cast<ShowResult>(i);
    return std::nullopt;
}

Json AdRecord::toJson() const {
    Json j = {{"time", time}, {"sdk", sdk}, {"action", action}, {"unit", unit}};
    if (!detail.is_null()) j["detail"] = detail;
    return j;
}

AdLedger& AdLedger::get() {
    Engine& e = Engine::current();
    if (auto* l = e.system<AdLedger>()) return *l;
    AdLedger& l = e.addSystem(std::make_unique<AdLedger>());
    l.setPresentsAds(!e.app().headless());
    return l;
}

void AdLedger::record(std::string sdk, std::string action, std::string unit, Json detail) {
    double t = Engine::exists() ? Engine::current().unscaledTime() : 0.0;
    records_.push_back({t, std::move(sdk), std::move(action), std::move(unit), std::move(detail)});
}

std::vector<AdRecord> AdLedger::recordsSince(size_t& cursor) const {
    // With 5 records, cursor 3 yields the last 2 and cursor 9 yields none; both end at 5.
    if (cursor > records_.size()) cursor = records_.size();
    std::vector<AdRecord> out(records_.begin() + static_cast<std::ptrdiff_t>(cursor),
                              records_.end());
    cursor = records_.size();
    return out;
}

ShowResult AdLedger::takeNextResult() {
    ShowResult r = nextResult_;
    nextResult_ = ShowResult::Finished;
    return r;
}

void AdLedger::beginLoad(const std::shared_ptr<AdUnit>& unit) {
    double now = Engine::current().unscaledTime();
    // A load asked for at 2.0 s with the default 0.5 is due at 2.5.
    loads_.push_back({unit, now + loadSeconds, unit->loadTicket()});
}

void AdLedger::beginShow(const std::shared_ptr<AdUnit>& unit) { shows_.push_back(unit); }

void AdLedger::post(std::function<void()> fn) { posted_.push_back(std::move(fn)); }

std::shared_ptr<AdUnit> AdLedger::showing() const {
    for (auto it = shows_.rbegin(); it != shows_.rend(); ++it)
        if (auto u = it->lock()) return u;
    return nullptr;
}

void AdLedger::finishShowing(ShowResult r) {
    while (!shows_.empty()) {
        auto u = shows_.back().lock();
        // Popped before the callback, because a handler may begin another show and push onto this
        // list.
        shows_.pop_back();
        if (u) {
            u->showFinished(r);
            return;
        }
    }
}

void AdLedger::beginFrame() {
    Engine& e = Engine::current();
    double now = e.unscaledTime();

    // Taken out first, so a callback that posts again waits for the next frame and leaves this
    // loop's list alone.
    auto posted = std::move(posted_);
    posted_.clear();
    for (auto& fn : posted) e.guard(nullptr, "ad callback", fn);

    // Loads whose time has come, in the order they were asked for.
    std::vector<PendingLoad> due;
    // The predicate selects loads still waiting, which moves the due ones to the tail. They leave
    // loads_ before any handler runs, since a handler may start a new load.
    auto split = std::stable_partition(loads_.begin(), loads_.end(),
                                       [&](const PendingLoad& p) { return p.due > now + 1e-9; });
    due.assign(split, loads_.end());
    loads_.erase(split, loads_.end());
    for (auto& p : due) {
        auto u = p.unit.lock();
        // A handle destroyed or loaded again since then drops the old answer.
        if (!u || u->loadTicket() != p.ticket || u->state() != AdUnit::State::Loading) continue;
        u->loadFinished(fills(u->kind()));
    }

    if (presents_) {
        screen_.update(*this);
    } else {
        auto shows = std::move(shows_);
        shows_.clear();
        for (auto& w : shows)
            if (auto u = w.lock()) {
                // An interstitial leaves the preset result untouched: with Skipped set, an
                // interstitial followed by a video still gives the video Skipped.
                ShowResult r = (u->kind() == AdKind::Rewarded || u->kind() == AdKind::Video)
                                   ? takeNextResult()
                                   : ShowResult::Finished;
                u->showFinished(r);
            }
    }
}

void AdUnit::startLoad(const char* what, Json request) {
    AdLedger& l = AdLedger::get();
    l.record(sdkName(), std::string(what) + ".load", unitId(), std::move(request));
    if (state() == State::Destroyed) return;
    // Must come before beginLoad, which stores the ticket. After two quick first loads the entries
    // hold 1 and 2 while the unit holds 2, so just the second is answered.
    nextTicket();
    setState(State::Loading);
    l.beginLoad(shared_from_this());
}

bool AdUnit::settleLoad(const char* what, bool filled) {
    AdLedger& l = AdLedger::get();
    // The state changes before the caller fires its event, so a loaded handler can show the ad at
    // once.
    if (filled) {
        setState(State::Loaded);
        l.record(sdkName(), std::string(what) + ".loaded", unitId());
    } else {
        setState(State::Failed);
        l.record(sdkName(), std::string(what) + ".failedToLoad", unitId(), "No fill");
    }
    return filled;
}

}  // namespace ct
