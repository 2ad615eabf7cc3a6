#pragma once
#include <string>

namespace ct {

// The game's one way to the analytics SDK; holds the whole event vocabulary.
class Analytics {
public:
    Analytics() = delete;

    static void init();
    static void LogScreen(const std::string& screenName);
    static void LogEvent(const std::string& eventCategory, const std::string& eventName,
                         float value);
    static void LogLevelStart(int levelNo);
    static void LogLevelComplete(int levelNo);
    static void LogLevelFail(int levelNo);

    // Shortest text that reads back as the same float: 1 -> "1", 2.5 -> "2.5".
    static std::string floatText(float value);
};

}  // namespace ct
