/*
 * Checks which addresses App::openURL accepts, reading the outcome from three places that must
 * agree: its return value, the opened() list and the error count of the attached Log.
 */
#include <gtest/gtest.h>

#include "platform/core/App.h"
#include "platform/log/Log.h"

using namespace ct;

namespace {

TEST(App, OpensOnlyWebAndStoreAddressesAndRecordsThem) {
    struct Case {
        const char* url;
        bool ok;
    };
    // The last three refusals show that a good scheme is not enough: a line break, text before the
    // scheme or an empty string each fail.
    for (Case c : {Case{"https://example.org/privacy", true}, Case{"http://example.org", true},
                   Case{"market://details?id=com.croaktown.frogcity", true},
                   Case{"file:///etc/passwd", false}, Case{"javascript:alert(1)", false},
                   Case{"https://", false}, Case{"https://x.org/\n--flag", false},
                   Case{"-h https://x.org", false}, Case{"", false}}) {
        // A fresh App and Log for each address keep the counts below at 0 or 1.
        App app;
        Log log;
        log.setEcho(false);
        app.setLog(&log);
        EXPECT_EQ(app.openURL(c.url), c.ok) << c.url;
        EXPECT_EQ(app.opened().size(), c.ok ? 1u : 0u) << c.url;
        EXPECT_EQ(log.errorCount(), c.ok ? 0u : 1u) << c.url;
        if (!c.ok) {
            EXPECT_NE(log.lines().back().text.find("refused"), std::string::npos);
        }
    }
}

TEST(App, AnAddressTheOpenerCannotTakeIsAnErrorAndNotListed) {
    App app;
    Log log;
    log.setEcho(false);
    app.setLog(&log);
    app.setHeadless(false);
    // Longer than one program argument may be, so starting the opener fails.
    const std::string huge = "https://example.org/" + std::string(200 * 1024, 'a');
    EXPECT_FALSE(app.openURL(huge));
    EXPECT_TRUE(app.opened().empty());
    ASSERT_EQ(log.errorCount(), 1u);
    const std::string& line = log.lines().back().text;
    EXPECT_NE(line.find("cannot open 'https://example.org/aaa"), std::string::npos) << line;
    // The address is 204,820 characters long, so this bound fails if the message quotes it whole.
    EXPECT_LT(line.size(), 400u);
}

}  // namespace
