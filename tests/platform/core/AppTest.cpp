#include <gtest/gtest.h>

#include "platform/core/App.h"

using namespace ct;

namespace {

TEST(App, OpensOnlyWebAndStoreAddressesAndRecordsThem) {
    struct Case {
        const char* url;
        bool ok;
    };
    for (Case c : {Case{"https://example.org/privacy", true}, Case{"http://example.org", true},
                   Case{"market://details?id=com.croaktown.frogcity", true},
                   Case{"file:///etc/passwd", false}, Case{"javascript:alert(1)", false},
                   Case{"https://", false}, Case{"https://x.org/\n--flag", false},
                   Case{"-h https://x.org", false}, Case{"", false}}) {
        App app;
        EXPECT_EQ(app.openURL(c.url), c.ok) << c.url;
        EXPECT_EQ(app.opened().size(), c.ok ? 1u : 0u) << c.url;
    }
}

}  // namespace
