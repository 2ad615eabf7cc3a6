/*
 * Checks that a message with line breaks is stored as a single line, at error and debug level
 * alike.
 */
#include <gtest/gtest.h>

#include "platform/log/Log.h"

namespace ct {
namespace {

TEST(Log, EveryMessageIsOneLine) {
    struct Case {
        const char* text;
        const char* line;
    };
    // A run of breaks, \r\n included, becomes one " | "; breaks at either end vanish without
    // leaving a separator.
    const Case cases[] = {
        {"plain", "plain"},
        {"*** in database main ***\nPage 5: btreeInitPage() returns error code 11",
         "*** in database main *** | Page 5: btreeInitPage() returns error code 11"},
        {"a\r\nb\n\nc", "a | b | c"},
        {"trailing\n", "trailing"},
        {"\nleading", "leading"},
    };
    for (const Case& c : cases) {
        // A new log for each case keeps the two line indices below valid.
        Log log;
        log.setEcho(false);
        log.error(c.text);
        log.debug(c.text);
        ASSERT_EQ(log.lines().size(), 2u);
        EXPECT_EQ(log.lines()[0].text, c.line);
        EXPECT_EQ(log.lines()[1].text, c.line);
    }
}

}  // namespace
}  // namespace ct
