/*
 * Checks moving actions to other keys, the rules that refuse a move, the numbers keys are stored
 * under and the mouse look settings. Changes go through the shared KeyBindings object, and their
 * effect on walking is read back through the Vertical axis after a frame. Refused changes must
 * leave the bindings as they were.
 */
#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/input/KeyBindings.h"
#include "support/EngineFixture.h"

namespace ct {
namespace {

class KeyBindingsTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine->emptyScene();
    }
    KeyBindings& keys() { return KeyBindings::get(); }
    float vertical() { return Input::get().getAxis("Vertical"); }
    // Holds `key` for a frame and says what the walking axis read.
    float verticalWith(const std::string& key) {
        // The key is let go and a second frame run before returning, so it is no longer held when
        // the next key is tried; v is read in between.
        Input::get().keyDown(key);
        engine->frame();
        const float v = vertical();
        Input::get().keyUp(key);
        engine->frame();
        return v;
    }
};

TEST_F(KeyBindingsTest, RebindingRefusesWhatWouldBreakTheRules) {
    struct Case {
        const char* action;
        const char* key;
        bool ok;
        const char* why;  // a part of the reason
    };
    // The cases share one set of bindings and depend on their order: the first puts walkForward on
    // i, the last two start from there and end at w, the key it began with.
    const Case cases[] = {
        {"walkForward", "i", true, ""},
        {"walkForward", "s", false, "S is already Walk back"},
        {"walkForward", "up", false, "the arrow keys always walk"},
        {"walkBack", "tab", false, "Tab moves through the menus"},
        {"walkBack", "f11", false, "F11 is kept for the developer keys"},
        {"walkBack", "no such key", false, "is not a key"},
        {"fly", "k", false, "there is no action 'fly'"},
        // The key it has already, and its own first key once moved away.
        {"walkForward", "i", true, ""},
        {"walkForward", "w", true, ""},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_EQ(keys().rebind(c.action, c.key, &why), c.ok) << c.action << " " << c.key;
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
    }
    EXPECT_EQ(keys().key("walkForward"), "w");
    EXPECT_EQ(keys().key("walkBack"), "s");
}

TEST_F(KeyBindingsTest, WalkingFollowsTheMovedKeyAndTheArrowsStay) {
    ASSERT_TRUE(keys().rebind("walkForward", "i"));
    EXPECT_EQ(verticalWith("i"), 1.0f);
    EXPECT_EQ(verticalWith("w"), 0.0f) << "the old key still walks";
    EXPECT_EQ(verticalWith("up"), 1.0f);
    EXPECT_EQ(keys().actionOn("i"), "walkForward");
    EXPECT_EQ(keys().actionOn("w"), "");
    keys().reset();
    EXPECT_EQ(verticalWith("w"), 1.0f);
    EXPECT_EQ(verticalWith("i"), 0.0f);
}

TEST_F(KeyBindingsTest, AssignSwapsInOneStepOrChangesNothing) {
    // One at a time a swap is refused: each key is held by the other.
    EXPECT_FALSE(keys().rebind("walkForward", "s"));
    // The pairs are judged by where they end up together: s and w trade places, so neither key has
    // two actions.
    ASSERT_TRUE(keys().assign({{"walkForward", "s"}, {"walkBack", "w"}}));
    EXPECT_EQ(keys().key("walkForward"), "s");
    EXPECT_EQ(keys().key("walkBack"), "w");
    std::string why;
    EXPECT_FALSE(keys().assign({{"walkLeft", "d"}}, &why)) << "left and right on one key";
    EXPECT_NE(why.find("D would be both"), std::string::npos) << why;
    EXPECT_EQ(keys().key("walkForward"), "s") << "a refused assign changed the keys";
    EXPECT_FALSE(keys().assign({{"walkLeft", "left"}}, &why));
    EXPECT_EQ(keys().key("walkLeft"), "a");
}

TEST_F(KeyBindingsTest, KeyNumbersAreStableForTheStore) {
    // Stores keep these numbers: a new key goes at the end, never in between.
    EXPECT_EQ(KeyBindings::codeOf("a"), 1);
    EXPECT_EQ(KeyBindings::codeOf("z"), 26);
    EXPECT_EQ(KeyBindings::codeOf("0"), 27);
    EXPECT_EQ(KeyBindings::codeOf("escape"), 37);
    EXPECT_EQ(KeyBindings::codeOf("f12"), 69);
    EXPECT_EQ(KeyBindings::codeOf("no key"), 0);
    // Letters take 1 to 26, the digit 0 has 27, and 69 is the last. Code 0 means no key, so the
    // codes on either side of the range give an empty name.
    for (int code = 1; code <= 69; ++code) {
        const std::string k = KeyBindings::keyOfCode(code);
        EXPECT_TRUE(Input::isKnownKey(k)) << code;
        EXPECT_EQ(KeyBindings::codeOf(k), code);
    }
    EXPECT_EQ(KeyBindings::keyOfCode(0), "");
    EXPECT_EQ(KeyBindings::keyOfCode(70), "");
    EXPECT_EQ(KeyBindings::displayName("page up"), "Page Up");
    EXPECT_EQ(KeyBindings::displayName("return"), "Enter");
}

TEST_F(KeyBindingsTest, LookSettingsScaleAndTurnTheMouseAxes) {
    Input& in = Input::get();
    // Sets where movement is measured from. At a tenth per unit the move of (10, 5) is (1, 0.5);
    // scale 2 with Y turned makes (2, -1).
    in.placePointer({100, 100});
    engine->frame();
    in.setLook(2.0f, true);
    in.mouseMove({110, 105});
    engine->frame();
    EXPECT_FLOAT_EQ(in.getAxis("Mouse X"), 2.0f);
    EXPECT_FLOAT_EQ(in.getAxis("Mouse Y"), -1.0f);
    in.setLook(0.5f, false);
    // This move is (10, 10), so (1, 1) at half scale gives 0.5 on both axes, Y no longer turned.
    in.mouseMove({120, 115});
    engine->frame();
    EXPECT_FLOAT_EQ(in.getAxis("Mouse X"), 0.5f);
    EXPECT_FLOAT_EQ(in.getAxis("Mouse Y"), 0.5f);
}

}  // namespace
}  // namespace ct
