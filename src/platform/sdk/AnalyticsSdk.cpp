/*
 * Records analytics events in memory and, when a data folder is configured, as lines of a local
 * file. The two add methods fill in an event and pass it to append, which stamps the time, stores
 * it and then tries the file. Events are accepted whether or not initialize has been called.
 * Readers poll with eventsSince, each keeping its own cursor.
 */
#include "platform/sdk/AnalyticsSdk.h"
#include "platform/core/Json.h"

#include <chrono>
#include <filesystem>
#include <fstream>

#include <fmt/chrono.h>
#include <fmt/format.h>

namespace ct {

namespace {
// Indexed by ProgressionStatus, so the order must follow that enum.
const char* kStatusNames[] = {"Start", "Complete", "Fail"};

std::string utcNow() {
    auto now = std::chrono::system_clock::now();
    // The remainder keeps just the part below one second, which the calendar fields cannot hold; 7
    // ms is written as .007.
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()) % 1000;
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
    gmtime_r(&t, &tm);
    return fmt::format("{:%Y-%m-%dT%H:%M:%S}.{:03d}Z", tm, static_cast<int>(ms.count()));
}
}  // namespace

const char* progressionStatusName(ProgressionStatus s) { return kStatusNames[static_cast<int>(s)]; }

Json AnalyticsEvent::toJson() const {
    Json j = {{"timestamp", timestamp}, {"kind", kind}};
    // Any kind other than "design" takes the progression form, where id holds the status name.
    if (kind == "design") {
        j["id"] = id;
    } else {
        j["status"] = id;
        j["progression01"] = progression01;
        j["progression02"] = progression02;
        j["score"] = score;
    }
    return j;
}

AnalyticsSdk& AnalyticsSdk::get() {
    Engine& e = Engine::current();
    if (auto* a = e.system<AnalyticsSdk>()) return *a;
    return e.addSystem(std::make_unique<AnalyticsSdk>());
}

void AnalyticsSdk::initialize(const std::string& gameKey) {
    // The count goes up on each call, and the latest key replaces the one before.
    ++inits_;
    gameKey_ = gameKey;
}

void AnalyticsSdk::addDesignEvent(const std::string& eventId) {
    AnalyticsEvent e;
    e.kind = "design";
    e.id = eventId;
    append(std::move(e));
}

void AnalyticsSdk::addProgressionEvent(ProgressionStatus status, const std::string& progression01,
                                       const std::string& progression02, int score) {
    AnalyticsEvent e;
    e.kind = "progression";
    e.id = progressionStatusName(status);
    e.progression01 = progression01;
    e.progression02 = progression02;
    e.score = score;
    append(std::move(e));
}

std::vector<AnalyticsEvent> AnalyticsSdk::eventsSince(size_t& cursor) const {
    // Clamped so that the iterator below stays within the list; a cursor beyond the end yields
    // nothing and is moved back to the end.
    if (cursor > events_.size()) cursor = events_.size();
    std::vector<AnalyticsEvent> out(events_.begin() + static_cast<std::ptrdiff_t>(cursor),
                                    events_.end());
    cursor = events_.size();
    return out;
}

std::string AnalyticsSdk::file() const {
    const std::string& dir = Engine::current().config().dataDir;
    if (dir.empty()) return {};
    return (std::filesystem::path(dir) / "analytics.jsonl").string();
}

void AnalyticsSdk::append(AnalyticsEvent e) {
    e.timestamp = utcNow();
    // Stored before the file is touched, so a failed write does not lose the event for events() or
    // eventsSince.
    events_.push_back(e);
    std::string path = file();
    if (path.empty()) return;
    std::error_code ec;
    // The error code overload reports failure without throwing. The result is not read here,
    // because a missing folder shows up when the open below fails.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    // Opened in append mode for each event, so lines already in the file are kept.
    std::ofstream out(path, std::ios::app);
    if (out) out << e.toJson().dump() << '\n';
    if (!out) {
        // Analytics never stops the game; say it once, keep the events in memory.
        if (!writeFailed_) Engine::current().log().error("analytics: cannot append to " + path);
        // Stays set for the life of this object. It silences the repeated message, not the
        // writing: the next event tries the file again.
        writeFailed_ = true;
    }
}

}  // namespace ct
