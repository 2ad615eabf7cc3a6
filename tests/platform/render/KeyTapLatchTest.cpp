/*
 * Checks the latch that holds back a key release arriving in the same frame as its press, so that
 * a reader polling once a frame still sees the key down. Scripts of letters are turned into SDL
 * events, fed through pass and nextFrame, and what comes out is written in the same letters for
 * comparison.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/KeyTapLatch.h"

namespace ct {
namespace {

// The event is zeroed first, so fields the tests don't set have a fixed value.
SDL_Event key(Uint32 type, SDL_Scancode code) {
    SDL_Event ev{};
    ev.type = type;
    ev.key.keysym.scancode = code;
    return ev;
}

// Frames of events: 'D'/'U' a key down or up (A or B), '|' the next frame.
// What ImGui is given, in order, as the same letters.
std::string run(const std::string& frames) {
    KeyTapLatch latch;
    std::string seen;
    auto name = [](const SDL_Event& ev) {
        return std::string(ev.type == SDL_KEYDOWN ? "D" : "U") +
               (ev.key.keysym.scancode == SDL_SCANCODE_A ? "a" : "b");
    };
    // An event takes two letters, hence the extra ++i below. "DaUa|" passes Da, holds Ua back,
    // then writes the bar and the kept Ua, giving "Da|Ua".
    for (size_t i = 0; i < frames.size(); ++i) {
        if (frames[i] == '|') {
            // The bar is written before the kept events, which places them in the new frame.
            seen += "|";
            for (const SDL_Event& ev : latch.nextFrame()) seen += name(ev);
            continue;
        }
        const SDL_Event ev = key(frames[i] == 'D' ? SDL_KEYDOWN : SDL_KEYUP,
                                 frames[i + 1] == 'a' ? SDL_SCANCODE_A : SDL_SCANCODE_B);
        ++i;
        if (latch.pass(ev)) seen += name(ev);
    }
    return seen;
}

TEST(KeyTapLatch, ATapWithinOneFrameIsReleasedOnlyInTheNext) {
    struct Case {
        const char* frames;
        const char* given;
        const char* why;
    } cases[] = {
        {"Da|Ua|", "Da|Ua|", "a press over two frames passes as it comes"},
        {"DaUa|", "Da|Ua", "a tap: the release waits for the next frame"},
        {"DaUa|Db|Ub", "Da|UaDb|Ub", "the kept release comes before the next frame's keys"},
        {"DaUaDa|Ua", "DaDa|Ua",
         "down again at once: the key is still held, no release in between"},
        {"DaUbUa|", "DaUb|Ua", "only the key that went down this frame waits"},
        {"Ua|", "Ua|", "a release of a key held from before passes"},
    };
    for (const Case& c : cases) EXPECT_EQ(run(c.frames), c.given) << c.frames << ": " << c.why;
}

TEST(KeyTapLatch, OtherEventsAlwaysPass) {
    KeyTapLatch latch;
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONUP;
    EXPECT_TRUE(latch.pass(key(SDL_KEYDOWN, SDL_SCANCODE_RETURN)));
    EXPECT_TRUE(latch.pass(text));
    EXPECT_TRUE(latch.pass(click));
    EXPECT_FALSE(latch.pass(key(SDL_KEYUP, SDL_SCANCODE_RETURN)));
    // Just the Return release was kept, and handing it out empties the latch, so the second call
    // returns nothing.
    EXPECT_EQ(latch.nextFrame().size(), 1u);
    EXPECT_TRUE(latch.nextFrame().empty());
}

}  // namespace
}  // namespace ct
