/*
 * Turns a level file into a checked, ordered table of level definitions. load reads the text and
 * passes it to parse, which has definition build each level through small readers that either
 * return a value within its limits or throw an error naming the place in the file. Checks across
 * levels come last, so a finished table is numbered from 1 without gaps or doubles. at relies on
 * that to find a level by its position.
 */
#include "mission/LevelTable.h"

#include <algorithm>
#include <cmath>
#include <set>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "mission/GamePlayManager.h"
#include "mission/LevelManager.h"
#include "platform/core/FileRead.h"
#include "platform/core/JsonDepth.h"
#include "platform/core/Reflection.h"

namespace ct {

namespace {

using Json = nlohmann::json;

// Level numbers are typed as one or two digits (the console, --autoplay).
constexpr int kMostLevels = 99;

// Where in the file a value sits, for error lines: "levels.json: level 4: kills.count".
struct Where {
    // Only a reference: a Where must not outlive the file name it was made with.
    const std::string& file;
    // Starts as a position such as "levels[3]" and becomes "level 3" or the like once the number
    // has been read.
    std::string level;
    // Being noreturn, it lets oneOf and action end in a call to it without returning a value. An
    // empty field drops out of the message together with its colon.
    [[noreturn]] void fail(const std::string& field, const std::string& what) const {
        throw LevelTableError(file + ": " + level + (field.empty() ? "" : ": " + field) + ": " +
                              what);
    }
};

// Turns a misspelt optional key into an error; otherwise member would not find the right key and
// the default would quietly stand. The prefix completes the path, so a stray "cuont" in kills is
// reported as "kills.cuont".
void onlyKnown(const Json& j, std::initializer_list<const char*> known, const Where& w,
               const std::string& prefix) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (std::none_of(known.begin(), known.end(), [&](const char* k) { return it.key() == k; }))
            w.fail(prefix + it.key(), "unknown field");
    }
}

// Returns null only for an absent key. A key written with the JSON value null is returned like any
// other and then fails the reader's type check. The pointer leads into j and lasts no longer than
// j does.
const Json* member(const Json& j, const char* key) {
    auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
}

// Both limits are allowed values. A number written as 3.0 is a float to the JSON library and is
// refused.
int intIn(const Json& v, int lo, int hi, const Where& w, const std::string& field) {
    if (!v.is_number_integer())
        w.fail(field,
               "must be a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
    // Read wide first: 4294967297 is then seen to be out of range, where a 32-bit int could turn
    // it into 1.
    const auto n = v.get<long long>();
    if (n < lo || n > hi)
        w.fail(field, std::to_string(n) + " is outside " + std::to_string(lo) + " to " +
                          std::to_string(hi));
    return static_cast<int>(n);
}

float secondsIn(const Json& v, double lo, double hi, const Where& w, const std::string& field) {
    if (!v.is_number()) w.fail(field, "must be a number of seconds");
    const double s = v.get<double>();
    // Comparisons with NaN are false, so the two range tests alone would let it through.
    if (!std::isfinite(s) || s < lo || s > hi)
        w.fail(field, fmt::format("{} is outside {} to {}", s, lo, hi));
    return static_cast<float>(s);
}

bool boolOf(const Json& v, const Where& w, const std::string& field) {
    if (!v.is_boolean()) w.fail(field, "must be true or false");
    return v.get<bool>();
}

// Refusing empty text lets the rest of the code take an empty string in a definition to mean that
// the field was left out.
std::string textOf(const Json& v, const Where& w, const std::string& field) {
    if (!v.is_string() || v.get_ref<const std::string&>().empty())
        w.fail(field, "must be a text that is not empty");
    return v.get<std::string>();
}

// Matches the whole word, case included. A value that is no string falls through to the same error
// as an unknown word.
template <class E>
E oneOf(const Json& v, std::initializer_list<std::pair<const char*, E>> names, const Where& w,
        const std::string& field) {
    if (v.is_string())
        for (auto& [n, e] : names)
            if (v.get_ref<const std::string&>() == n) return e;
    // The error lists the accepted words in table order, for example "must be one of cutscene,
    // objective, place".
    std::string list;
    for (auto& [n, e] : names) list += std::string(list.empty() ? "" : ", ") + n;
    w.fail(field, "must be one of " + list);
}

// A mission object: a reference field of the level manager or the hub
// ("arrow[0]": element 0 of a list), or a scene path ("/Levels/Level11/Target").
void checkObject(const std::string& name, const Where& w, const std::string& field) {
    if (name.empty()) w.fail(field, "names no object");
    // A path is accepted unseen, since objects are not looked up while the file is read;
    // missionObject throws on use if nothing is there.
    if (name[0] == '/') return;
    std::string base = name;
    if (const size_t open = name.find('['); open != std::string::npos) {
        const std::string index = name.substr(open + 1);
        // For "arrow[0]" the index part is "0]". The length test refuses "arrow[]" and also keeps
        // the calls after it off an empty string. Digits only, because missionObject hands this
        // part to std::stoi.
        if (index.size() < 2 || index.back() != ']' ||
            !std::all_of(index.begin(), index.end() - 1,
                         [](char c) { return c >= '0' && c <= '9'; }))
            w.fail(field, "'" + name + "' is not FIELD[INDEX]");
        base = name.substr(0, open);
    }
    const TypeInfo* owners[] = {types().find(typeid(LevelManager)),
                                types().find(typeid(GamePlayManager))};
    // Before the game's types are registered (reading options) names cannot be checked yet.
    if (!owners[0] && !owners[1]) return;
    // A field counts only if it has deref, through which missionObject reaches the object. Whether
    // a list is long enough for the index is not checked here.
    for (const TypeInfo* owner : owners)
        if (owner)
            if (const FieldInfo* f = owner->field(base); f && f->deref) return;
    w.fail(field,
           "'" + name +
               "' is no reference field of LevelManager or GamePlayManager, nor a scene path");
}

// Reads one action. A plain string names an action without arguments; in an object the key picks
// the kind and the value is its argument. Names of objects and methods are checked here as far as
// the types are registered, so that a typo shows when the file is read and not in the middle of a
// level.
MissionAction action(const Json& a, const Where& w, const std::string& field) {
    using K = MissionAction::Kind;
    if (a.is_string()) {
        const auto& s = a.get_ref<const std::string&>();
        // "reward" gets no amount here, as this function does not see the level's reward;
        // definition fills it in afterwards.
        static const std::pair<const char*, K> plain[] = {{"hideDialogue", K::HideDialogue},
                                                          {"hideObjective", K::HideObjective},
                                                          {"reward", K::AddCash},
                                                          {"unlockHero", K::UnlockHero},
                                                          {"questionPanel", K::QuestionPanel},
                                                          {"save", K::Save},
                                                          {"complete", K::Complete}};
        for (auto& [n, k] : plain)
            if (s == n) return {k, {}};
        w.fail(field, "unknown action '" + s + "'");
    }
    if (!a.is_object() || a.empty()) w.fail(field, "must be an action name or object");
    // The JSON library keeps object keys sorted by default, so this is the first key in the
    // alphabet and not the first one written.
    const std::string key = a.begin().key();
    if (key == "line" || key == "objective") {
        // Both keys are known, so an object holding a line and an objective together passes this
        // test and is refused by the size test below.
        onlyKnown(a, {"line", "objective"}, w, field + ".");
        if (a.size() != 1) w.fail(field, "holds more than one action");
        return {key == "line" ? K::Line : K::Objective,
                textOf(a.begin().value(), w, field + "." + key)};
    }
    // The size test alone is enough here: with a single entry, the key just read is the only one.
    if (key == "on" || key == "off") {
        if (a.size() != 1) w.fail(field, "holds more than one action");
        const std::string o = textOf(a.begin().value(), w, field + "." + key);
        checkObject(o, w, field + "." + key);
        return {key == "on" ? K::On : K::Off, {}, o};
    }
    if (key == "fade") {
        onlyKnown(a, {"fade"}, w, field + ".");
        // On a const object operator[] must not be given an absent key; "fade" was just read from
        // this one, so it is present.
        return {K::Fade, {}, {}, 0, secondsIn(a["fade"], 0, 60, w, field + ".fade")};
    }
    // Both keys are tested because of the sorting: a complete delay shows up under "after", while
    // one lacking its seconds shows up under "delay" and gets the clearer error below.
    if (key == "delay" || key == "after") {
        onlyKnown(a, {"delay", "after"}, w, field + ".");
        const Json* m = member(a, "delay");
        const Json* s = member(a, "after");
        if (!m || !s) w.fail(field, "a delay needs both 'delay' (a method) and 'after' (seconds)");
        const std::string method = textOf(*m, w, field + ".delay");
        // Before the hub's type is registered the lookup gives null and the method name goes
        // unchecked, as object names do in checkObject.
        if (const TypeInfo* hub = types().find(typeid(GamePlayManager));
            hub && !hub->method(method))
            w.fail(field + ".delay", "'" + method + "' is no method of GamePlayManager");
        // The method name travels in the member that holds the text of a line or objective.
        return {K::Delay, method, {}, 0, secondsIn(*s, 0, 600, w, field + ".after")};
    }
    w.fail(field, "unknown action '" + key + "'");
}

// A step is either a bare list of actions or an object with that list under "do" and an optional
// "runsOn". Order is kept, and an empty list gives no steps.
std::vector<MissionStep> steps(const Json& list, const Where& w) {
    if (!list.is_array()) w.fail("steps", "must be a list of steps");
    std::vector<MissionStep> out;
    for (size_t i = 0; i < list.size(); ++i) {
        // Places in errors count from 1: "steps[2][3]" is the third action of the second step.
        const std::string f = "steps[" + std::to_string(i + 1) + "]";
        const Json* actions = &list[i];
        MissionStep step;
        if (list[i].is_object()) {
            onlyKnown(list[i], {"runsOn", "do"}, w, f + ".");
            if (const Json* r = member(list[i], "runsOn"))
                step.runsOn = boolOf(*r, w, f + ".runsOn");
            // From here on both forms of a step are read alike, through this pointer.
            actions = member(list[i], "do");
            if (!actions) w.fail(f, "needs 'do', its list of actions");
        }
        if (!actions->is_array()) w.fail(f, "must be a list of actions");
        for (size_t k = 0; k < actions->size(); ++k)
            step.actions.push_back(action((*actions)[k], w, f + "[" + std::to_string(k + 1) + "]"));
        out.push_back(std::move(step));
    }
    return out;
}

// Builds one level from its JSON object. Optional fields that are absent keep the defaults of
// LevelDefinition; the level number and the menu page must be given. The index serves only to name
// the entry in errors until its number is known.
LevelDefinition definition(const Json& j, const std::string& file, size_t index) {
    Where w{file, "levels[" + std::to_string(index + 1) + "]"};
    if (!j.is_object()) w.fail("", "must be an object");
    const Json* num = member(j, "level");
    if (!num) w.fail("level", "is missing");
    LevelDefinition d;
    d.number = intIn(*num, 1, kMostLevels, w, "level");
    d.defined = true;
    // The number is read ahead of everything else so that the errors from here on can name the
    // level by it.
    w.level = "level " + std::to_string(d.number);
    onlyKnown(j,
              {"level", "name", "menuPage", "timeLimit", "start", "objective", "camera",
               "nextLevel", "kills", "officersCount", "sites", "bot", "reward", "steps"},
              w, "");

    // The default caption is built from the number, so level 4 without a name is shown as "Level
    // 4".
    d.name = "Level " + std::to_string(d.number);
    if (const Json* v = member(j, "name")) d.name = textOf(*v, w, "name");
    const Json* page = member(j, "menuPage");
    if (!page) w.fail("menuPage", "is missing");
    d.menuPage = intIn(*page, 1, 9, w, "menuPage");
    if (const Json* v = member(j, "timeLimit"))
        d.timeLimit = secondsIn(*v, 1, 3600, w, "timeLimit");
    if (const Json* v = member(j, "start"))
        d.start = oneOf<LevelStart>(*v,
                                    {{"cutscene", LevelStart::Cutscene},
                                     {"objective", LevelStart::Objective},
                                     {"place", LevelStart::Place}},
                                    w, "start");
    if (const Json* v = member(j, "objective")) d.objective = textOf(*v, w, "objective");
    // The text and the start kind must come together: the test compares "starts with an objective"
    // with "has a text" and fails when they differ. Start "place" with a text is refused, as is
    // start "objective" without one.
    if ((d.start == LevelStart::Objective) != !d.objective.empty())
        w.fail("objective", d.objective.empty() ? "is needed by start \"objective\""
                                                : "is shown only by start \"objective\"");
    if (const Json* v = member(j, "camera")) d.camera = boolOf(*v, w, "camera");
    if (const Json* v = member(j, "nextLevel")) d.nextLevel = boolOf(*v, w, "nextLevel");
    if (const Json* v = member(j, "officersCount"))
        d.officersCount = boolOf(*v, w, "officersCount");
    // Without this block the rule keeps Then::None and a count of 0. With it, both the count and
    // what follows are required.
    if (const Json* k = member(j, "kills")) {
        if (!k->is_object()) w.fail("kills", "must be an object");
        onlyKnown(*k, {"count", "then", "unlessOpen"}, w, "kills.");
        const Json* c = member(*k, "count");
        const Json* t = member(*k, "then");
        if (!c || !t) w.fail("kills", "needs 'count' and 'then'");
        d.kills.count = intIn(*c, 1, 1000, w, "kills.count");
        d.kills.then = oneOf<KillRule::Then>(*t,
                                             {{"gameControl", KillRule::Then::GameControl},
                                              {"LevelComplete", KillRule::Then::LevelComplete}},
                                             w, "kills.then");
        if (const Json* u = member(*k, "unlessOpen")) {
            d.kills.unlessOpen = textOf(*u, w, "kills.unlessOpen");
            checkObject(d.kills.unlessOpen, w, "kills.unlessOpen");
        }
    }
    if (const Json* s = member(j, "sites")) {
        if (!s->is_object()) w.fail("sites", "must be an object");
        onlyKnown(*s, {"start", "finish", "end", "truck", "runners"}, w, "sites.");
        if (const Json* v = member(*s, "start"))
            d.startSite = oneOf<StartSite>(*v,
                                           {{"none", StartSite::None},
                                            {"complete", StartSite::Complete},
                                            {"dumpTruck", StartSite::DumpTruck},
                                            {"dumpGravel", StartSite::DumpGravel}},
                                           w, "sites.start");
        if (const Json* v = member(*s, "finish")) d.finishSite = boolOf(*v, w, "sites.finish");
        if (const Json* v = member(*s, "end")) d.endSite = boolOf(*v, w, "sites.end");
        if (const Json* v = member(*s, "truck"))
            d.truck = oneOf<TruckErrand>(*v,
                                         {{"none", TruckErrand::None},
                                          {"complete", TruckErrand::Complete},
                                          {"twoErrands", TruckErrand::TwoErrands}},
                                         w, "sites.truck");
        if (const Json* v = member(*s, "runners"))
            d.runners = oneOf<Runners>(*v,
                                       {{"waiting", Runners::Waiting},
                                        {"onTheirWay", Runners::OnTheirWay},
                                        {"startFast", Runners::StartFast}},
                                       w, "sites.runners");
    }
    if (const Json* v = member(j, "bot"))
        d.bot = oneOf<BotPlan>(*v, {{"story", BotPlan::Story}, {"truckJob", BotPlan::TruckJob}}, w,
                               "bot");
    if (const Json* v = member(j, "reward")) d.reward = intIn(*v, 0, 1000000, w, "reward");
    if (const Json* v = member(j, "steps")) d.steps = steps(*v, w);
    // Looks through every action of every step, since a reward may be paid at any point of the
    // story.
    const bool pays = std::any_of(d.steps.begin(), d.steps.end(), [](const MissionStep& s) {
        return std::any_of(s.actions.begin(), s.actions.end(), [](const MissionAction& a) {
            return a.kind == MissionAction::Kind::AddCash;
        });
    });
    // A reward above 0 without a step to pay it would never reach the player. The reverse is
    // allowed: a "reward" step with no amount set pays 0.
    if (d.reward > 0 && !pays) w.fail("reward", "is paid by no \"reward\" step");
    // Gives the level's amount to each paying action. With a reward of 500 and two "reward" steps,
    // both carry the full 500.
    for (MissionStep& s : d.steps)
        for (MissionAction& a : s.actions)
            if (a.kind == MissionAction::Kind::AddCash) a.amount = d.reward;
    return d;
}

}  // namespace

LevelTable LevelTable::parse(const std::string& text, const std::string& file) {
    // The last argument turns exceptions off: malformed text yields a discarded value, which
    // becomes a LevelTableError like the other failures.
    Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded()) throw LevelTableError(file + ": not valid JSON");
    if (jsonDeeperThan(doc)) throw LevelTableError(file + ": nested too deeply");
    if (!doc.is_object()) throw LevelTableError(file + ": must be an object with \"levels\"");
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "levels") throw LevelTableError(file + ": " + it.key() + ": unknown field");
    const Json* list = member(doc, "levels");
    if (!list || !list->is_array())
        throw LevelTableError(file + ": levels: must be a list of levels");
    LevelTable t;
    std::set<int> seen;
    for (size_t i = 0; i < list->size(); ++i) {
        LevelDefinition d = definition((*list)[i], file, i);
        // Tested before the gap check, which would report levels 1, 2, 2 as a missing level 3.
        if (!seen.insert(d.number).second)
            throw LevelTableError(file + ": level " + std::to_string(d.number) + ": defined twice");
        t.defined_.push_back(std::move(d));
    }
    // The file may list its levels in any order. Sorting puts level n at index n - 1, which the
    // gap check confirms and at and last depend on.
    std::sort(
        t.defined_.begin(), t.defined_.end(),
        [](const LevelDefinition& a, const LevelDefinition& b) { return a.number < b.number; });
    // The level choice counts from 1: a gap would offer a level that is not there.
    for (size_t i = 0; i < t.defined_.size(); ++i)
        if (t.defined_[i].number != static_cast<int>(i) + 1)
            throw LevelTableError(file + ": level " + std::to_string(i + 1) +
                                  ": missing (levels are numbered 1, 2, 3, ... without a gap)");
    return t;
}

LevelTable LevelTable::load(const std::string& path) {
    std::string text, error;
    // Only Ok goes on to parse; the other outcomes throw with the path in front, so a caller has
    // one error type to catch.
    switch (readRegularFile(path, text, error)) {
        case FileRead::Ok:
            break;
        case FileRead::Missing:
            throw LevelTableError(path + ": no such file");
        case FileRead::Refused:
            throw LevelTableError(path + ": " + error);
    }
    return parse(text, path);
}

const LevelDefinition& LevelTable::at(int n) const {
    // With nine levels defined, 9 reads index 8, while 0 and 10 go on to the bare levels.
    if (n >= 1 && n <= static_cast<int>(defined_.size()))
        return defined_[static_cast<size_t>(n - 1)];
    // bare_ is a pointer, so this const method can add to the map behind it, and copies of a table
    // share that map. try_emplace leaves an existing entry alone: asking twice for the same number
    // returns the same object.
    auto [it, made] = bare_->try_emplace(n);
    // Only the number is set; defined stays false, which tells a bare level from one in the file.
    if (made) it->second.number = n;
    return it->second;
}

}  // namespace ct
