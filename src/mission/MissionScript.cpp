#include "mission/MissionScript.h"

#include <map>

namespace ct {

namespace {

using K = MissionAction::Kind;

MissionAction line(std::string t) { return {K::Line, std::move(t)}; }
MissionAction objective(std::string t) { return {K::Objective, std::move(t)}; }
MissionAction hideDialogue() { return {K::HideDialogue, {}}; }
MissionAction hideObjective() { return {K::HideObjective, {}}; }
MissionAction on(std::string o) { return {K::On, {}, std::move(o)}; }
MissionAction off(std::string o) { return {K::Off, {}, std::move(o)}; }
MissionAction addCash(int n) { return {K::AddCash, {}, {}, n}; }
MissionAction save() { return {K::Save, {}}; }
MissionAction complete() { return {K::Complete, {}}; }
MissionAction fade(float s) { return {K::Fade, {}, {}, 0, s}; }
MissionAction delay(std::string method, float s) { return {K::Delay, std::move(method), {}, 0, s}; }

MissionStep step(std::vector<MissionAction> a) { return {std::move(a), false}; }
MissionStep runsOn(std::vector<MissionAction> a = {}) { return {std::move(a), true}; }
// A line that also keeps the direction arrow off while the talk goes on.
MissionStep talk(std::string t) { return step({line(std::move(t)), off("arrow[0]")}); }
// The last step: the reward, saved, then the level is complete.
MissionStep payout(int cash) { return step({addCash(cash), save(), complete()}); }

const char* kParkIt = "Now Park this Car in Roode's Station";

std::vector<MissionStep> level1() {
    return {
        /* 1 */ step({line("Boss: Sit down, Bobby. I called this meeting just for you.")}),
        /* 2 */ step({line("Bobby: I'm honoured, Boss. What's happened?")}),
        /* 3 */ step({line("Boss: Things are going very badly for us, kid.")}),
        /* 4 */ step({line("Bobby: Badly how? What happened?")}),
        /* 5 */
        step(
            {line("Boss: The family is in ruins. Every gang in this city has united against us.")}),
        /* 6 */
        step({line("Bobby: Give me a few men, Boss. I'll stop them and prove what I'm worth.")}),
        /* 7 */
        step({line("Boss: They're too many. We need someone stronger than any ordinary soldier.")}),
        /* 8 */ step({line("Bobby: And where would we find a man like that?")}),
        /* 9 */ step({line("Boss: He's standing right in front of me.")}),
        /* 10 */
        step({line("Bobby: Thanks, Boss. But how could I alone stop every gang in town?")}),
        /* 11 */
        step({line("Boss: A friend found a mad scientist. He can make an ordinary man stronger "
                   "than a hundred men.")}),
        /* 12 */ step({line("Bobby: So I'm going to be that man.")}),
        /* 13 */
        step({line("Boss: Drink the cup in front of you. That's the scientist's potion.")}),
        /* 14 */
        step({hideDialogue(), off("mainCanvas"), off("level1CSCam"), on("level1FrogCSCam"),
              on("level1CSHero"), delay("gameControl", 5.5f)}),
        /* 15 */
        step({on("level1CSFrog"), off("level1CSHero"),
              line("Bobby: Whats That! Boss, I'm a... I'm a frog!")}),
        /* 16 */
        step({line("Boss: A side effect, kid. Now get out there and test those new powers.")}),
        /* 17 */ step({hideDialogue(), off("mainCanvas"), fade(1.5f), delay("loadLevel1", 1.4f)}),
        /* 18 */
        step({on("mainCam"), objective("Goto the nearest Phone Booth to call Cousin Roode!"),
              on("arrow[0]"), on("level1Phone")}),
        /* 19 */ step({hideObjective()}),
        /* 20 */ step({line("Roode: Yeah, who's this?"), off("arrow[0]")}),
        /* 21 */ step({line("Bobby: Roode, it's your cousin. It's Bobby calling.")}),
        /* 22 */ step({line("Roode: Bobby! Good to hear you. What's going on?")}),
        /* 23 */ step({line("Bobby: I've become a frog, cousin. For the family.")}),
        /* 24 */
        step(
            {line("Roode: You what? I don't get it. Come down to my place downtown and tell me.")}),
        /* 25 */ step({line("Bobby: Alright. I'm on my way.")}),
        /* 26 */
        step({hideDialogue(),
              objective("Steal A Car and Goto Cousin Roode's Place in Downtown!  Its the R in "
                        "the MiniMap on the Top Right Corner of Screen"),
              on("vinniePoint")}),
        /* 27 */ step({hideObjective(), on("vinniePoint")}),
        /* 28 */ talk("Roode: Whoa! Who... what the hell are you?"),
        /* 29 */ talk("Bobby: Don't panic, Roode. It's me, Bobby."),
        /* 30 */ talk("Roode: Bobby? What happened to you?"),
        /* 31 */ talk("Bobby: The family made me like this. Gave me special powers too."),
        /* 32 */
        talk("Roode: Powers like that could stop every rival gang in town. The Mexicans, the "
             "Russians, the Triads, all of them."),
        /* 33 */
        talk("Bobby: So why are the bosses sitting on their hands? I want to take them out "
             "one by one."),
        /* 34 */ talk("Roode: The boss has a plan for you. For now he wants you to lie low."),
        /* 35 */ talk("Bobby: I can't keep still, cousin. I have to do something."),
        /* 36 */ talk("Roode: He knows. He's got some small jobs for you in the meantime."),
        /* 37 */ talk("Bobby: What kind of jobs?"),
        /* 38 */
        talk("Roode: Stealing expensive cars for cash. Start with the sports car parked at "
             "the Center Mall."),
        /* 39 */
        step({hideDialogue(), objective("Steal Any Parked Car near Center Mall"), on("level1Car"),
              off("vinniePoint")}),
        /* 40 */ step({hideObjective()}),
        /* 41 */ step({objective(kParkIt)}),
        /* 42 */ step({hideObjective(), on("vinnieGarage")}),
        /* 43 */ payout(100),
    };
}

std::vector<MissionStep> level2() {
    return {
        /* 1 */ step({hideObjective(), on("vinniePoint")}),
        /* 2 */ step({line("Bobby: Hey cousin, how's business?")}),
        /* 3 */
        step({line("Roode: Busy. A client needs a family car, an SUV, for his other family.")}),
        /* 4 */ step({line("Bobby: No problem. Does he want a particular one?")}),
        /* 5 */ step({line("Roode: There's a red SUV parked in Japan Town. Steal that one.")}),
        /* 6 */ step({line("Bobby: Consider it done.")}),
        /* 7 */ step({hideDialogue(), on("level2SUV"), off("vinniePoint")}),
        /* 8 */ step({objective(kParkIt)}),
        /* 9 */ step({hideObjective(), on("vinnieGarage")}),
        /* 10 */ payout(200),
    };
}

std::vector<MissionStep> level3() {
    return {
        /* 1 */ step({hideObjective(), on("vinniePoint")}),
        /* 2 */ step({line("Bobby: You called, Roode. What happened?")}),
        /* 3 */ step({line("Roode: A client came with a dangerous request.")}),
        /* 4 */ step({line("Bobby: I like danger. Let's hear it.")}),
        /* 5 */ step({line("Roode: He wants a classic car that's up for auction near the mall.")}),
        /* 6 */ step({line("Bobby: A car at an auction? What's dangerous about that?")}),
        /* 7 */ step({line("Roode: The cops are guarding it. You might get caught.")}),
        /* 8 */ step({line("Bobby: No worries. I'll get the car.")}),
        /* 9 */
        step({hideDialogue(), off("vinniePoint"), on("level3Car"),
              objective("Steal the Classic Car")}),
        /* 10 */ step({hideObjective()}),
        /* 11 */ step({objective("Park this Car in Roode's Station")}),
        /* 12 */ step({hideObjective(), on("vinnieGarage")}),
        /* 13 */ payout(200),
    };
}

std::vector<MissionStep> level4() {
    return {
        /* 1 */ step({hideObjective(), on("vinniePoint")}),
        /* 2 */ step({line("Bobby: You said you had good news, cousin?")}),
        /* 3 */
        step({line(
            "Roode: Uncle Robert wants to meet you. He says you're ready for the next job.")}),
        /* 4 */ step({line("Bobby: Uncle Robby? What does he have in mind?")}),
        /* 5 */ step({line("Roode: Beats me. Go and find out.")}),
        /* 6 */ step({line("Bobby: Alright, let's see what the old man wants.")}),
        /* 7 */
        step({hideDialogue(), off("vinniePoint"), on("donaldPoint"),
              objective("Goto Uncle Robby's Place! Its the Red R in the MiniMap")}),
        /* 8 */ step({hideObjective()}),
        /* 9 */
        step({line("Robert: So you're Bobby. Glad to meet you, kid. I've heard a lot about you.")}),
        /* 10 */ step({line("Bobby: Good to meet you, Uncle Robert.")}),
        /* 11 */ step({line("Robert: Call me Robby. Everybody does.")}),
        /* 12 */ step({line("Bobby: Alright, Robby. What do you want from me?")}),
        /* 13 */
        step({line(
            "Robert: My business is warning and threatening people who don't fear the family.")}),
        /* 14 */ step({line("Bobby: I like the sound of that. Who do I threaten?")}),
        /* 15 */
        step({line("Robert: A client who doesn't pay his dues. Beat him up. And watch out for his "
                   "new thugs.")}),
        /* 16 */ step({line("Bobby: Consider it done.")}),
        /* 17 */
        step({hideDialogue(), off("donaldPoint"),
              objective("Beat Up the Rogue Client and his Thugs")}),
        /* 18 */ step({hideObjective(), on("level4Obj")}),
        /* 19 */ payout(300),
    };
}

std::vector<MissionStep> level5() {
    return {
        /* 1 */ step({hideObjective(), on("donaldPoint")}),
        /* 2 */ step({line("Robert: Bobby, I've got important work for you.")}),
        /* 3 */ step({line("Bobby: What's the matter, Robby?")}),
        /* 4 */
        step({line(
            "Robert: A bunch of Mexicans are making trouble downtown. Teach them a lesson.")}),
        /* 5 */ step({line("Bobby: Consider it done.")}),
        /* 6 */ runsOn({hideDialogue()}),
        /* 7 */ runsOn(),
        /* 8 */ step({off("donaldPoint"), objective("Beat Up the Mexican Gangters")}),
        /* 9 */ step({hideObjective(), on("level5Obj")}),
        /* 10 */
        step({addCash(300), {K::UnlockHero, {}}, {K::QuestionPanel, {}}, save(), complete()}),
    };
}

std::vector<MissionStep> level6() {
    return {
        /* 1 */ step({hideObjective(), on("donaldPoint")}),
        /* 2 */ step({line("Robert: Bobby! I've got good news.")}),
        /* 3 */ step({line("Bobby: Yeah? What is it?")}),
        /* 4 */
        step({line("Robert: Boss Alphonse has noticed you. He wants to meet you for a job.")}),
        /* 5 */ step({line("Bobby: The big boss himself wants me? I'm thrilled.")}),
        /* 6 */ step({line("Robert: First there's a test job.")}),
        /* 7 */ step({line("Bobby: What's the job?")}),
        /* 8 */
        step(
            {line("Robert: A client ratted the family out to the cops. The boss wants him dead.")}),
        /* 9 */ step({line("Bobby: That rat is as good as dead.")}),
        /* 10 */ step({line("Robert: Careful. The police are protecting him.")}),
        /* 11 */ step({line("Bobby: It'll be easy.")}),
        /* 12 */
        step({hideDialogue(), off("donaldPoint"),
              objective("Kill the Rat and Four Police Officers Protecting The Rat")}),
        /* 13 */ step({hideObjective(), on("level6Obj")}),
        /* 14 */ payout(400),
    };
}

std::vector<MissionStep> level7() {
    return {
        /* 1 */ step({hideObjective(), on("alphonsePoint")}),
        /* 2 */ step({line("Alphonse: Bobby, my boy! Come in, come in.")}),
        /* 3 */ step({line("Bobby: Boss Alphonse. I hope I've served the family well.")}),
        /* 4 */ step({line("Alphonse: Served us well? You're the best we've got.")}),
        /* 5 */ step({line("Bobby: Anything for the family.")}),
        /* 6 */
        step({line("Alphonse: From now on you're my personal hitman. Hand-picked jobs only.")}),
        /* 7 */ step({line("Bobby: I'm honoured. What needs doing?")}),
        /* 8 */
        step({line("Alphonse: A client wants his mistress dead before she exposes his family.")}),
        /* 9 */ step({line("Bobby: Say no more.")}),
        /* 10 */ step({line("Alphonse: Be warned. She has police protection.")}),
        /* 11 */ step({line("Bobby: Danger is my middle name.")}),
        /* 12 */
        step({hideDialogue(), off("alphonsePoint"),
              objective("Kill the Mistress and the Four Cops Protecting her")}),
        /* 13 */ step({hideObjective(), on("level7Obj")}),
        /* 14 */ payout(400),
    };
}

std::vector<MissionStep> level8() {
    return {
        /* 1 */ step({hideObjective(), on("alphonsePoint")}),
        /* 2 */ step({line("Alphonse: Bobby. I was just thinking about you.")}),
        /* 3 */ step({line("Bobby: Glad you called, Boss.")}),
        /* 4 */ step({line("Alphonse: I have another important job for you.")}),
        /* 5 */ step({line("Bobby: Just name it.")}),
        /* 6 */
        step({line("Alphonse: A client betrayed me and joined the Russian mafia. Kill him before "
                   "he gives away my secrets.")}),
        /* 7 */ step({line("Bobby: That traitor is as good as dead.")}),
        /* 8 */
        step({hideDialogue(), off("alphonsePoint"),
              objective("Kill the Betraying Client and the Six Russian Gangsters Protecting him")}),
        /* 9 */ step({hideObjective(), on("level8Obj")}),
        /* 10 */ payout(500),
    };
}

std::vector<MissionStep> level9() {
    return {
        /* 1 */ step({hideObjective(), on("alphonsePoint")}),
        /* 2 */ step({line("Bobby: You look worried, Boss.")}),
        /* 3 */ step({line("Alphonse: The Russian mafia is spreading all through downtown.")}),
        /* 4 */ step({line("Bobby: You want them gone?")}),
        /* 5 */ step({line("Alphonse: Get rid of them and all of downtown is yours to keep.")}),
        /* 6 */ step({line("Bobby: And all of its loot is mine?")}),
        /* 7 */ step({line("Alphonse: Most of it.")}),
        /* 8 */ step({line("Bobby: Then the Russians are as good as gone.")}),
        /* 9 */ step({line("Alphonse: What are you going to do?")}),
        /* 10 */ step({line("Bobby: I'm going to kill every Russian in this city.")}),
        /* 11 */ runsOn(),
        /* 12 */
        step({hideDialogue(), off("alphonsePoint"),
              objective("Kill 9 Russian Mafia Members scattered around the City")}),
        /* 13 */ step({hideObjective(), on("level9Obj")}),
        /* 14 */ payout(500),
    };
}

// Free roam: confirming the objective only hands the city back.
std::vector<MissionStep> level10() {
    return {
        /* 1 */ step({hideObjective()}),
    };
}

}  // namespace

const std::vector<MissionStep>* MissionScript::steps(int level) {
    static const std::map<int, std::vector<MissionStep>> tables = {
        {1, level1()}, {2, level2()}, {3, level3()}, {4, level4()}, {5, level5()},
        {6, level6()}, {7, level7()}, {8, level8()}, {9, level9()}, {10, level10()},
    };
    auto it = tables.find(level);
    return it == tables.end() ? nullptr : &it->second;
}

int MissionScript::reward(int level) {
    const auto* s = steps(level);
    if (!s) return 0;
    for (auto& a : s->back().actions)
        if (a.kind == MissionAction::Kind::AddCash) return a.amount;
    return 0;
}

}  // namespace ct
