#pragma once
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"

namespace ct {

enum class ProgressionStatus { Start, Complete, Fail };
const char* progressionStatusName(ProgressionStatus s);

// One analytics event as it was sent.
struct AnalyticsEvent {
    std::string timestamp;  // UTC, ISO 8601
    std::string kind;       // "design" or "progression"
    std::string id;         // design: the identifier; progression: the status
    std::string progression01, progression02;
    int score = 0;
    Json toJson() const;
};

// The analytics SDK stand-in. Events are appended, one JSON object per line,
// to analytics.jsonl in the data folder (memory only without one), and kept
// for the console's `events`. Nothing is sent anywhere.
class AnalyticsSdk : public System {
public:
    static AnalyticsSdk& get();

    // Repeated calls are tolerated; each is counted.
    void initialize(const std::string& gameKey);
    void addDesignEvent(const std::string& eventId);
    void addProgressionEvent(ProgressionStatus status, const std::string& progression01,
                             const std::string& progression02, int score);

    int initializeCount() const { return inits_; }
    const std::string& gameKey() const { return gameKey_; }
    const std::vector<AnalyticsEvent>& events() const { return events_; }
    std::vector<AnalyticsEvent> eventsSince(size_t& cursor) const;
    // "" when events stay in memory.
    std::string file() const;

private:
    void append(AnalyticsEvent e);

    int inits_ = 0;
    std::string gameKey_;
    std::vector<AnalyticsEvent> events_;
    bool writeFailed_ = false;
};

}  // namespace ct
