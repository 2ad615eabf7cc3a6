/*
 * Plays the mission script step by step and checks what the player would see and earn. The script
 * is driven by two values, GameConstants::activeLevel and the hub's objectiveCount: a gameControl
 * call runs the step they select and moves the count on. Some tests play a whole level through its
 * boxes, while others set the count and call gameControl once to reach a single step. Where
 * several levels run in one test, the static game state is put back between them. The cutscene
 * test moves the clock instead, because those steps are started by delayed calls.
 */
#include <gtest/gtest.h>

#include <limits>

#include <sstream>

#include "mission/GamePlayFixture.h"
#include "mission/LevelManager.h"
#include "mission/MissionScript.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "platform/ui/ScreenFade.h"

namespace ct {
namespace {

using GC = GameConstants;

// Splits on whitespace, so the long speaker lists in the table can be wrapped over several lines
// and still compare word by word.
std::vector<std::string> words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

class MissionScriptTest : public test::GamePlayFixture {
protected:
    // What the boxes showed while the level was played.
    struct Story {
        std::vector<std::string> speakers;
        std::vector<std::string> objectives;
        int calls = 0;  // gameControl calls made as a site or car would
    };

    // Records what is on screen now, and is called after each move in play(). A box stays up over
    // several looks, so its text is added only when it differs from the last one seen. The
    // comparison uses the whole line, not the speaker: two different lines in a row by Bobby count
    // as two entries.
    void note(Story& s) {
        if (on(kDialogBox)) {
            const std::string& t = dialog().dialogText->text;
            auto colon = t.find(':');
            // The speaker is the text before the first colon, "Bobby" for "Bobby: Consider it
            // done." A line without a colon is recorded as "?", which matches no entry in the
            // table and so shows up in the comparison.
            std::string speaker = colon == std::string::npos ? "?" : t.substr(0, colon);
            if (t != lastLine_) s.speakers.push_back(speaker);
            lastLine_ = t;
        }
        if (on(kObjBox)) {
            const std::string& t = dialog().objText->text;
            if (t != lastObjective_) s.objectives.push_back(t);
            lastObjective_ = t;
        }
    }

    // Plays the level as a player would: presses whatever box is up, waits
    // for level 1's timed steps, and otherwise calls gameControl as the
    // meeting point, the car or the parking spot would.
    Story play(int level) {
        Story s;
        lastLine_.clear();
        lastObjective_.clear();
        // The start itself may already have opened a box; without this look its text would be
        // pressed away unrecorded.
        note(s);
        // The bound of 200 moves ends a story that no longer advances. play() reports nothing
        // itself in that case, so callers have to check that the complete panel is up.
        for (int guard = 0; guard < 200 && !on(kCompletePanel); ++guard) {
            const int step = gpm().objectiveCount;
            if (on(kDialogBox)) {
                press(kDialogBox);
            } else if (on(kObjBox)) {
                press(kObjOk);
            } else if (level == 1 && (step == 15 || step == 18)) {
                // At counts 15 and 18 of level 1 a delayed gameControl is already on its way, so
                // calling it here as well would push the count ahead of it. Six seconds outlast
                // both waits, the longer being about five and a half.
                engine->runSeconds(6.0);
            } else {
                gpm().gameControl();
                ++s.calls;
            }
            // A frame passes before the look, so that what is noted is the state after the press
            // or call has taken effect.
            engine->frame();
            note(s);
        }
        return s;
    }

    std::string lastLine_, lastObjective_;
};

// What a full play of one level must show. The speakers are one string with a word for each line
// spoken, in order, and the objectives are the exact texts in the order they appear.
struct LevelCase {
    int level;
    int reward;
    const char* speakers;
    std::vector<std::string> objectives;
};

const char* kPark = "Now Park this Car in Roode's Station";
const char* kRoode = "Goto Roode's Place For Next Mission";
const char* kRonnie = "Goto Uncle Ronnie's Place For Next Mission";
const char* kAlphonse = "Goto Boss Alphonse Place For Next Mission";

// Holds the nine story levels; level 10 is free roam and has no story to play through. Row 2
// reads: five lines alternating between Bobby and Roode, two objectives, and 200 in cash at the
// end. Changing a line's speaker, an objective's text or a reward in the level data means changing
// its row too.
const LevelCase kLevels[] = {
    {1,
     100,
     "Boss Bobby Boss Bobby Boss Bobby Boss Bobby Boss Bobby Boss Bobby Boss Bobby Boss "
     "Roode Bobby Roode Bobby Roode Bobby Roode Bobby Roode Bobby Roode Bobby Roode Bobby Roode "
     "Bobby Roode",
     {"Goto the nearest Phone Booth to call Cousin Roode!",
      "Steal A Car and Goto Cousin Roode's Place in Downtown!  Its the R in the MiniMap on the Top "
      "Right Corner of Screen",
      "Steal Any Parked Car near Center Mall", kPark}},
    {2, 200, "Bobby Roode Bobby Roode Bobby", {kRoode, kPark}},
    {3,
     200,
     "Bobby Roode Bobby Roode Bobby Roode Bobby",
     {kRoode, "Steal the Classic Car", "Park this Car in Roode's Station"}},
    {4,
     300,
     "Bobby Roode Bobby Roode Bobby Robert Bobby Robert Bobby Robert Bobby Robert Bobby",
     {kRoode, "Goto Uncle Robby's Place! Its the Red R in the MiniMap",
      "Beat Up the Rogue Client and his Thugs"}},
    {5, 300, "Robert Bobby Robert Bobby", {kRonnie, "Beat Up the Mexican Gangters"}},
    {6,
     400,
     "Robert Bobby Robert Bobby Robert Bobby Robert Bobby Robert Bobby",
     {kRonnie, "Kill the Rat and Four Police Officers Protecting The Rat"}},
    {7,
     400,
     "Alphonse Bobby Alphonse Bobby Alphonse Bobby Alphonse Bobby Alphonse Bobby",
     {"Goto Boss Alphonse Place For Next Mission Its the A in the MiniMap",
      "Kill the Mistress and the Four Cops Protecting her"}},
    {8,
     500,
     "Alphonse Bobby Alphonse Bobby Alphonse Bobby",
     {kAlphonse, "Kill the Betraying Client and the Six Russian Gangsters Protecting him"}},
    {9,
     500,
     "Bobby Alphonse Bobby Alphonse Bobby Alphonse Bobby Alphonse Bobby",
     {kAlphonse, "Kill 9 Russian Mafia Members scattered around the City"}},
};

// Cash saved near the top of its range is held there by a reward, never wrapped negative.
TEST_F(MissionScriptTest, RewardOnCashNearTheTopHoldsAtTheTop) {
    engine->prefs().setInt(GC::unlockedLevels, 1);
    // Level 1 pays 100, so starting 40 below the limit would end 60 above it if the sum were not
    // held.
    engine->prefs().setInt(GC::currency, GC::maxCurrency - 40);
    start(1);
    play(1);
    ASSERT_TRUE(on(kCompletePanel));
    EXPECT_EQ(pref(GC::currency), GC::maxCurrency);
}

TEST_F(MissionScriptTest, EveryLevelPlaysFromItsFirstLineToItsReward) {
    for (const auto& c : kLevels) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        engine->prefs().setInt(GC::unlockedLevels, c.level);
        // Starting from 50 instead of nothing shows that the reward is added to the cash and does
        // not replace it: level 1 must end at 150.
        engine->prefs().setInt(GC::currency, 50);
        start(c.level);
        Story s = play(c.level);

        EXPECT_EQ(s.speakers, words(c.speakers));
        EXPECT_EQ(s.objectives, c.objectives);
        ASSERT_TRUE(on(kCompletePanel));
        EXPECT_EQ(pref(GC::currency), 50 + c.reward);
        // The sum that reward() reports has to agree with what was really paid, which the line
        // above measured.
        EXPECT_EQ(MissionScript::reward(c.level), c.reward);
        EXPECT_EQ(pref(GC::unlockedLevels), c.level + 1);
        EXPECT_EQ(GC::activeLevel, c.level + 1);
        // Completing a level puts the count back to 1, ready for the next one.
        EXPECT_EQ(gpm().objectiveCount, 1);
        EXPECT_FALSE(on(kDialogBox));
        // The event carries the number of the level just finished, although activeLevel has moved
        // on by one at this point.
        EXPECT_EQ(AnalyticsSdk::get().events().back().score, c.level);
        EXPECT_EQ(errors(), "");
        GC::restoreProgramStart();
        // Clears the log so that an error line is blamed on the level that wrote it, not on the
        // ones after it.
        engine->log().clear();
    }
}

// Steps whose effects matter beyond the boxes: objects switched for the
// player, and the count after the call.
TEST_F(MissionScriptTest, StepsSwitchTheLevelsObjects) {
    // One gameControl call made with the count set to `step`, and the state it must leave. The
    // jump skips the earlier steps, so only effects of this step, or of the start, can be relied
    // on.
    struct Case {
        int level, step;
        std::vector<std::string> onAfter, offAfter;
        int countAfter;
    };
    // The second row, for example, sets level 2 to count 7: the call must switch Level2SUV on,
    // switch VinniePoint and the dialogue off, and leave the count at 8.
    const Case cases[] = {
        {2, 1, {"/Mission/VinniePoint"}, {}, 2},
        {2, 7, {"/Mission/Level2SUV"}, {"/Mission/VinniePoint", kDialogBox}, 8},
        {2, 9, {"/Mission/VinnieGarage"}, {kObjBox}, 10},
        {3, 9, {"/Mission/Level3Car", kObjBox}, {"/Mission/VinniePoint", kDialogBox}, 10},
        {4, 7, {"/Mission/DonaldPoint", kObjBox}, {"/Mission/VinniePoint"}, 8},
        {4, 18, {"/Levels/Level4/Level4Obj"}, {kObjBox}, 19},
        {5, 9, {"/Levels/Level5/Level5Obj"}, {}, 10},
        {6, 12, {kObjBox}, {"/Mission/DonaldPoint"}, 13},
        {7, 1, {"/Mission/AlphonsePoint"}, {}, 2},
        {7, 13, {"/Levels/Level7/Level7Obj"}, {}, 14},
        {8, 9, {"/Levels/Level8/Level8Obj"}, {}, 10},
        {9, 13, {"/Levels/Level9/Level9Obj"}, {}, 14},
        {1, 18, {"/MainCamera", "/Mission/Level1Phone", kObjBox}, {}, 19},
        {1, 39, {"/Mission/Level1Car", kObjBox}, {"/Mission/VinniePoint"}, 40},
        {1, 42, {"/Mission/VinnieGarage"}, {kObjBox}, 43},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " step " + std::to_string(c.step));
        start(c.level);
        if (c.level == 1) obj("/Levels/Level1").setActive(true);
        gpm().objectiveCount = c.step;
        gpm().gameControl();
        for (auto& p : c.onAfter) EXPECT_TRUE(on(p)) << p;
        for (auto& p : c.offAfter) EXPECT_FALSE(on(p)) << p;
        EXPECT_EQ(gpm().objectiveCount, c.countAfter);
        GC::restoreProgramStart();
    }
    EXPECT_EQ(errors(), "");
}

// Every object the story switches is named by a reference field of the level
// manager or the hub, so a misspelt name fails here, not in a rare step.
TEST_F(MissionScriptTest, EveryObjectTheStorySwitchesIsAReferenceField) {
    const TypeInfo* lmType = types().find(typeid(LevelManager));
    const TypeInfo* hubType = types().find(typeid(GamePlayManager));
    ASSERT_TRUE(lmType && hubType);
    for (int level = 1; level <= 9; ++level) {
        const auto* steps = MissionScript::steps(level);
        // The list is dereferenced next, so a level without steps has to stop the test here.
        ASSERT_TRUE(steps) << level;
        for (const MissionStep& step : *steps)
            for (const MissionAction& a : step.actions) {
                if (a.kind != MissionAction::Kind::On && a.kind != MissionAction::Kind::Off)
                    continue;
                // Drops an index, so "arrow[0]" is looked up as "arrow". With no bracket, find
                // gives npos and substr keeps the whole name.
                const std::string field = a.object.substr(0, a.object.find('['));
                const FieldInfo* f = lmType->field(field);
                // A name is sought in the level manager first and in the hub second. An object
                // given as a scene path is found in neither, so a shipped step that used one would
                // fail this test even though the parser accepts paths.
                if (!f) f = hubType->field(field);
                // It is not enough that a field of that name exists: it must be one that refers to
                // an object, which is what deref stands for.
                EXPECT_TRUE(f && f->deref) << "level " << level << ": " << a.object;
            }
    }
}

TEST_F(MissionScriptTest, AnUnsetMissionObjectIsAnErrorLineNamingItsField) {
    start(2);
    lm().vinniePoint = nullptr;
    gpm().arrow.clear();
    gpm().objectiveCount = 1;  // step 1 switches on the meeting point
    engine->guard(&gpm(), "gameControl", [&] { gpm().gameControl(); });
    EXPECT_NE(errors().find("LevelManager.vinniePoint is not set"), std::string::npos) << errors();
    gpm().objectiveCount = 20;
    // Changing only activeLevel, with no new load, is enough, because the script looks at it on
    // each call. The log is not cleared in between; the two messages differ, so neither check can
    // be met by the other.
    GC::activeLevel = 1;  // step 20 of level 1 hides the arrow
    engine->guard(&gpm(), "gameControl", [&] { gpm().gameControl(); });
    EXPECT_NE(errors().find("GamePlayManager.arrow[0] is not set"), std::string::npos) << errors();
}

// The arrow sits on the HUD, so it shows only when the HUD comes back.
TEST_F(MissionScriptTest, LevelOneSwitchesTheDirectionArrow) {
    start(1);
    const std::string arrow = "/DirectionArrow";
    gpm().objectiveCount = 18;
    gpm().gameControl();
    EXPECT_TRUE(onSelf(arrow));
    gpm().gameControl();  // 19: the objective closes
    gpm().gameControl();  // 20: the phone rings through
    EXPECT_FALSE(onSelf(arrow));
    // Every line of the talk at Roode's keeps it off.
    gpm().objectiveCount = 28;
    for (int step = 28; step <= 38; ++step) {
        // The arrow is switched on again before each call, otherwise only the first step of the
        // talk would prove that it hides it. The loop never sets the count: it relies on each call
        // moving on by exactly one, from 28 to 38.
        obj(arrow).setActive(true);
        gpm().gameControl();
        EXPECT_FALSE(onSelf(arrow)) << step;
    }
}

TEST_F(MissionScriptTest, RunsOnStepsAdvanceSeveralInOneCall) {
    start(5);
    // The jump to step 6 skips the steps that would have switched these on, so they are set up by
    // hand. Otherwise the checks that they are off could pass without the script doing anything.
    obj("/Mission/DonaldPoint").setActive(true);
    dialog().showDialogBox("Bobby: Consider it done.");
    gpm().objectiveCount = 6;
    gpm().gameControl();
    // One call ran steps 6, 7 and 8: a step marked runsOn lets the next one follow at once, and
    // the first without the mark ends the call.
    EXPECT_EQ(gpm().objectiveCount, 9);
    EXPECT_FALSE(on(kDialogBox));
    EXPECT_FALSE(on("/Mission/DonaldPoint"));
    EXPECT_EQ(dialog().objText->text, "Beat Up the Mexican Gangters");

    GC::restoreProgramStart();
    start(9);
    gpm().objectiveCount = 11;
    gpm().gameControl();
    // Here the run is shorter, steps 11 and 12 in a single call.
    EXPECT_EQ(gpm().objectiveCount, 13);
    EXPECT_EQ(dialog().objText->text, "Kill 9 Russian Mafia Members scattered around the City");
}

TEST_F(MissionScriptTest, CallsWithNoStepChangeNothing) {
    // Level 2 completes in step 10, so 11 is past its end. Level 10 has nothing to do at 2, and 11
    // and 0 are levels the shipped table does not define, for which there are no steps at all.
    for (auto [level, count] : {std::pair{2, 11}, {9, 15}, {10, 2}, {11, 1}, {0, 1}}) {
        SCOPED_TRACE(level);
        start(level);
        // Taken after the start, because whether the objective box is up at this point depends on
        // the level; the call only has to leave it as it was.
        const bool objUp = on(kObjBox);
        const int cash = pref(GC::currency, 0);
        gpm().objectiveCount = count;
        gpm().gameControl();
        EXPECT_EQ(gpm().objectiveCount, count);
        EXPECT_EQ(on(kObjBox), objUp);
        EXPECT_FALSE(on(kDialogBox));
        EXPECT_FALSE(on(kCompletePanel));
        EXPECT_EQ(pref(GC::currency, 0), cash);
        GC::restoreProgramStart();
    }
}

TEST_F(MissionScriptTest, OneMoreCallAfterCompleteRunsStepOneAgain) {
    start(2);
    gpm().objectiveCount = 10;
    gpm().gameControl();
    ASSERT_TRUE(on(kCompletePanel));
    ASSERT_EQ(gpm().objectiveCount, 1);
    // Switched off by hand so that seeing it on again proves that step 1 really ran.
    obj("/Mission/VinniePoint").setActive(false);
    gpm().gameControl();
    EXPECT_EQ(gpm().objectiveCount, 2);
    EXPECT_TRUE(on("/Mission/VinniePoint"));
    // No cash was set beforehand, so 200 is level 2's reward paid exactly once; a second payment
    // would show as a larger sum.
    EXPECT_EQ(pref(GC::currency, 0), 200) << "no second reward";
}

TEST_F(MissionScriptTest, LevelFivePaysUnlocksHeroTwoAndOffersTheShop) {
    engine->prefs().setInt(GC::currency, 10);
    start(5);
    gpm().objectiveCount = 10;
    gpm().gameControl();
    // The 10 saved above plus level 5's reward of 300.
    EXPECT_EQ(pref(GC::currency), 310);
    EXPECT_EQ(pref(GC::car1), 1);
    EXPECT_TRUE(on("/HUD/QuestionPanel"));
    EXPECT_TRUE(on(kCompletePanel));
}

TEST_F(MissionScriptTest, LevelOneCutsceneRunsOnItsDelays) {
    start(1);
    EXPECT_TRUE(on("/Levels/Level1/CutScene/CSCam"));
    gpm().objectiveCount = 14;
    gpm().gameControl();
    EXPECT_TRUE(on("/Levels/Level1/CutScene/FrogCSCam"));
    EXPECT_FALSE(on("/Levels/Level1/CutScene/CSCam"));
    EXPECT_TRUE(on("/Levels/Level1/CutScene/CSHero"));
    EXPECT_FALSE(on(kMainCanvas));
    EXPECT_EQ(gpm().objectiveCount, 15);

    // Together with the 0.2 s further down this brackets the delay between 5.4 and 5.6 seconds of
    // running time.
    engine->runSeconds(5.4);
    EXPECT_EQ(gpm().objectiveCount, 15);
    // A pause holds the delayed step back.
    gpm().pauseGame();
    // If paused time counted, 8.4 seconds would have gone by here and the step would have run long
    // ago.
    engine->runSeconds(3.0);
    EXPECT_EQ(gpm().objectiveCount, 15);
    gpm().resumeGame();
    engine->runSeconds(0.2);
    EXPECT_EQ(gpm().objectiveCount, 16);
    EXPECT_TRUE(on("/Levels/Level1/CutScene/CSFrog"));
    EXPECT_FALSE(on("/Levels/Level1/CutScene/CSHero"));
    EXPECT_TRUE(dialog().dialogText->text.starts_with("Bobby: "));

    gpm().gameControl();  // step 16
    const glm::vec3 before = gpm().player->transform().position();
    gpm().gameControl();  // step 17: fade, then the hand-over
    EXPECT_EQ(gpm().objectiveCount, 18);
    EXPECT_FLOAT_EQ(ScreenFade::get().target(), GamePlayManager::kPlayFade);
    // The hand-over is bracketed the same way: not yet at 1.3 seconds, done at 1.5. The hero's
    // position is compared on both sides of it, so moving him as soon as the fade begins would
    // fail.
    engine->runSeconds(1.3);
    EXPECT_EQ(gpm().objectiveCount, 18);
    EXPECT_EQ(gpm().player->transform().position(), before) << "the hero waits for the cutscene";
    engine->runSeconds(0.2);
    // The delayed call has run step 18, the one that ends the cutscene and shows the first
    // objective.
    EXPECT_EQ(gpm().objectiveCount, 19);
    EXPECT_FALSE(on("/Levels/Level1/CutScene"));
    GameObject& start1 = obj("/StartingPoints/Start1");
    EXPECT_EQ(gpm().player->transform().position(), start1.transform().position());
    EXPECT_GT(
        std::abs(glm::dot(gpm().player->transform().rotation(), start1.transform().rotation())),
        0.9999f);
    EXPECT_TRUE(on("/MainCamera"));
    EXPECT_EQ(dialog().objText->text, "Goto the nearest Phone Booth to call Cousin Roode!");
    engine->runSeconds(1.5);  // fadeOut 2 s after the fade began
    EXPECT_FLOAT_EQ(ScreenFade::get().target(), 0.0f);
    EXPECT_EQ(errors(), "");
}

TEST_F(MissionScriptTest, EveryLineNamesItsSpeaker) {
    for (int level = 1; level <= 9; ++level) {
        for (const auto& step : *MissionScript::steps(level))
            for (const auto& a : step.actions)
                if (a.kind == MissionAction::Kind::Line) {
                    // Asks for a colon and a space, which is stricter than note(), where a colon
                    // alone ends the speaker's name.
                    auto colon = a.text.find(": ");
                    ASSERT_NE(colon, std::string::npos) << a.text;
                    // The cast matters for text outside ASCII: isupper is undefined for a negative
                    // char.
                    EXPECT_TRUE(std::isupper(static_cast<unsigned char>(a.text[0]))) << a.text;
                    // Wants at least two characters after the colon and space. "Bobby: Hi" has its
                    // colon at 5 and a size of 9, more than 8, and passes; "Bobby: H" has a size
                    // of 8 and fails.
                    EXPECT_GT(a.text.size(), colon + 3) << a.text;
                }
    }
    // A level without a definition gives a null pointer, not an empty list, so callers must check
    // before they dereference it.
    EXPECT_EQ(MissionScript::steps(11), nullptr);
}

}  // namespace
}  // namespace ct
