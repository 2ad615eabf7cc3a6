/*
 * Runs one console line at a time against the engine and answers with a line of JSON. execute
 * tells the session's tape about the line and formats the answer, while run splits the line, finds
 * the handler by its first word and turns exceptions into error answers, so a handler reports
 * failure by throwing. load, frames, wait and until can move the game forward before they answer;
 * the others work on the state as it stands. Handlers share address_, which turns the addresses in
 * their arguments into places.
 */
#include "platform/console/Console.h"

#include <cmath>

#include "platform/console/CommandLine.h"
#include "platform/console/StateDigest.h"
#include "platform/core/Engine.h"
#include "platform/core/Json.h"
#include "platform/prefs/Prefs.h"

namespace ct {

namespace {

// The command name is already gone from args, so lo and hi count arguments alone; both are allowed
// counts.
void usage(const std::vector<std::string>& args, size_t lo, size_t hi, const char* text) {
    if (args.size() < lo || args.size() > hi) throw ConsoleError(std::string("usage: ") + text);
}

// Reads the word as a JSON value, so a quoted "5" is a string and is refused. Both limits are
// allowed.
double number(const std::string& word, const std::string& what, double lo, double hi) {
    Json v = CommandLine::value(word);
    if (!v.is_number()) throw ConsoleError(what + " must be a number, got " + jsonKind(v));
    double d = v.get<double>();
    if (!std::isfinite(d) || d < lo || d > hi)
        throw ConsoleError(what + " must be from " + CommandLine::dump(CommandLine::tidy(lo)) +
                           " to " + CommandLine::dump(CommandLine::tidy(hi)) + ", got " + word);
    return d;
}

// A bare 12 or true reads as a number or a boolean and is refused here, so a scene called 12 must
// be given in quotes.
std::string text(const std::string& word, const std::string& what) {
    Json v = CommandLine::value(word);
    if (!v.is_string()) throw ConsoleError(what + " must be a word or a quoted string");
    return v.get<std::string>();
}

// These are the two roots that can lead to an object; the others give plain values.
bool isAddress(const std::string& w) { return !w.empty() && (w[0] == '@' || w[0] == '/'); }

// Does `have OP want` hold? Ordering needs numbers on both sides.
bool compare(const Json& have, const std::string& op, const Json& want) {
    // Two numbers are compared as doubles, so 3 equals 3.0. Other kinds go by JSON equality, so
    // null != 3 holds.
    if (op == "==" || op == "!=") {
        bool eq = (have.is_number() && want.is_number()) ? have.get<double>() == want.get<double>()
                                                         : have == want;
        return op == "==" ? eq : !eq;
    }
    // Not an error, so `until` keeps waiting while the value is still null. `want` is not tested
    // here: the caller must have made sure it is a number before using an ordering operator.
    if (!have.is_number()) return false;
    double a = have.get<double>(), b = want.get<double>();
    if (op == "<") return a < b;
    if (op == "<=") return a <= b;
    if (op == ">") return a > b;
    return a >= b;
}

// The one way into a script method: checks the argument count against the method's kind, makes the
// call and rewords failures. `what` is the "Type.method" text that starts each message.
Json componentMethod(Component& c, const MethodInfo& m, const std::vector<std::string>& args,
                     RefResolver& resolver, const std::string& what) {
    if (args.size() > 1) throw ConsoleError(what + " takes at most one argument");
    if (m.arg == ArgKind::None && !args.empty()) throw ConsoleError(what + " takes no argument");
    if (m.arg != ArgKind::None && args.empty())
        throw ConsoleError(what + " needs " + argKindName(m.arg));
    Json arg = args.empty() ? Json(nullptr) : CommandLine::value(args[0]);
    // A FieldError is treated as a mistake in the command and only answered. Other exceptions
    // count as a fault in the script and are also reported to the engine.
    try {
        return m.call(c, arg, &resolver);
    } catch (const FieldError& e) {
        throw ConsoleError(what + ": " + e.what());
    } catch (const std::exception& e) {
        // A fault inside the script is also the game's error line, as for any callback.
        engine().reportGuardFault(&c, m.name.c_str(), exceptionName(e), e.what());
        throw ConsoleError(what + " failed: " + e.what());
    }
}

}  // namespace

Console::Console(Engine& engine) : engine_(engine), address_(engine) {
    addBuiltins();
    // Looked up only when no command has the name, so a module that registers "press" through
    // addCommand takes over without removing the entry here.
    pending_ = {{"press", "UI"},         {"buttons", "UI"}, {"key", "input"},  {"axis", "input"},
                {"events", "analytics"}, {"ads", "ads"},    {"adfill", "ads"}, {"adresult", "ads"}};
}

// Registering a name a second time replaces its handler.
void Console::addCommand(std::string name, Handler handler) {
    commands_[std::move(name)] = std::move(handler);
}

std::string Console::execute(const std::string& line) {
    // A line is kept whole on the session's tape, unless it runs frames: then what it fed is.
    Tape* tape = engine_.inFrame() ? nullptr : engine_.tape();
    // The tape is null when a line is run from inside a frame, and then neither call is made. run
    // does not let exceptions out, so each lineStarting gets its lineEnded, even for a failed
    // command.
    if (tape) tape->lineStarting(line);
    Json answer = run(line);
    if (tape) tape->lineEnded(line);
    // run fills in either value or error, and ok tells which. dump replaces invalid UTF-8, which
    // matters for errors that quote bytes from the line itself.
    if (answer["ok"].get<bool>())
        return "{\"ok\":true,\"value\":" + CommandLine::dump(answer["value"]) + "}";
    return "{\"ok\":false,\"error\":" + CommandLine::dump(answer["error"]) + "}";
}

Json Console::run(const std::string& line) {
    try {
        std::vector<std::string> words = CommandLine::split(line);
        if (words.empty()) throw ConsoleError("empty line");
        // Must be a copy: erasing the first word below would leave a reference pointing at the
        // next one.
        const std::string name = words.front();
        words.erase(words.begin());
        auto it = commands_.find(name);
        if (it == commands_.end()) {
            if (auto p = pending_.find(name); p != pending_.end())
                throw ConsoleError(name + " needs the " + p->second +
                                   " module, which this build does not have yet");
            throw ConsoleError("unknown command '" + name + "'");
        }
        Json value = it->second(*this, words);
        return Json{{"ok", true}, {"value", CommandLine::tidy(value)}};
    } catch (const std::exception& e) {
        // Together with the catch-all below, this turns each failure into an answer, so execute
        // can count on ok being there.
        return Json{{"ok", false}, {"error", std::string(e.what())}};
    } catch (...) {
        return Json{{"ok", false}, {"error", "unexpected failure"}};
    }
}

// Loads a scene and runs frames until it is on screen, so the next command already sees it. When
// the load is refused, the errors are joined with "; ".
void Console::loadAndShow(const std::string& name) {
    std::vector<std::string> errors;
    if (!engine_.loadScene(name, &errors)) {
        std::string all;
        for (auto& e : errors) all += (all.empty() ? "" : "; ") + e;
        throw ConsoleError("load " + name + ": " +
                           (all.empty() ? "the scene could not be built" : all));
    }
    // At most ten frames are run, so a load that does not finish ends in an error instead of a
    // hang. A quit request also ends the wait, and the test below then fails if the load is still
    // pending.
    for (int i = 0; i < 10 && engine_.loadPending() && !engine_.app().quitRequested(); ++i)
        engine_.frame();
    if (engine_.loadPending())
        throw ConsoleError("load " + name + ": the scene never came on screen");
}

// The handlers capture nothing and get the Console as an argument. Being written inside a member
// function, they may still use its private members.
void Console::addBuiltins() {
    addCommand("scene", [](Console& c, const std::vector<std::string>& a) -> Json {
        usage(a, 0, 0, "scene");
        std::string n = c.engine_.sceneName();
        return n.empty() ? Json(nullptr) : Json(n);
    });
    addCommand("load", [](Console& c, const std::vector<std::string>& a) -> Json {
        usage(a, 1, 1, "load NAME");
        std::string n = text(a[0], "NAME");
        c.loadAndShow(n);
        return n;
    });
    addCommand("frames", [](Console& c, const std::vector<std::string>& a) -> Json {
        usage(a, 1, 1, "frames N");
        double n = number(a[0], "N", 0, kMaxFrames);
        // number lets fractions through, so 2.5 is refused here. The range was checked before, so
        // the cast to int below cannot overflow.
        if (std::floor(n) != n) throw ConsoleError("N must be a whole number, got " + a[0]);
        c.engine_.runFrames(static_cast<int>(n));
        return static_cast<int>(n);
    });
    addCommand("wait", [](Console& c, const std::vector<std::string>& a) -> Json {
        usage(a, 1, 1, "wait S");
        c.engine_.runSeconds(number(a[0], "S", 0, kMaxSeconds));
        return c.engine_.time();
    });
    addCommand("until", [](Console& c, const std::vector<std::string>& a) { return c.until(a); });
    addCommand("get", [](Console& c, const std::vector<std::string>& a) -> Json {
        usage(a, 1, 1, "get ADDR");
        return c.address_.get(a[0]);
    });
    addCommand("set", [](Console& c, const std::vector<std::string>& a) -> Json {
        usage(a, 2, 2, "set ADDR VALUE (quote a value that holds blanks)");
        // The value is read as JSON where it can be, so 5 is a number and "5" in quotes is a
        // string. The address is used as typed.
        return c.address_.set(a[0], CommandLine::value(a[1]));
    });
    addCommand("call", [](Console& c, const std::vector<std::string>& a) { return c.call(a); });
    addCommand("move", [](Console& c, const std::vector<std::string>& a) { return c.move(a); });
    addCommand("find", [](Console& c, const std::vector<std::string>& a) -> Json {
        usage(a, 1, 1, "find TAG");
        Json out = Json::array();
        for (GameObject* o : c.engine_.findAllWithTag(text(a[0], "TAG")))
            out.push_back(objectPath(o));
        return out;
    });
    addCommand("log", [](Console& c, const std::vector<std::string>& a) -> Json {
        usage(a, 0, 0, "log");
        Json out = Json::array();
        for (auto& l : c.engine_.log().since(c.logCursor_))
            out.push_back(l.level == LogLine::Level::Error ? "error: " + l.text : l.text);
        return out;
    });
    addCommand("opened", [](Console& c, const std::vector<std::string>& a) -> Json {
        usage(a, 0, 0, "opened");
        return c.engine_.app().openedSince(c.openedCursor_);
    });
    addCommand("quit", [](Console& c, const std::vector<std::string>& a) -> Json {
        usage(a, 0, 0, "quit");
        c.engine_.quit();
        c.quit_ = true;
        return nullptr;
    });
    addCommand("save", [](Console& c, const std::vector<std::string>& a) -> Json {
        usage(a, 0, 0, "save");
        Prefs& prefs = c.engine_.prefs();
        if (!prefs.save())
            throw ConsoleError("the preferences store was not saved: " + prefs.saveError());
        return true;
    });
    addCommand("hash", [](Console& c, const std::vector<std::string>& a) -> Json {
        usage(a, 0, 0, "hash");
        return StateDigest::of(c.engine_);
    });
}

// Checks a value once per frame until the comparison holds, and returns the value that met it. The
// value is read before a frame is run, so a condition that already holds costs no frame.
Json Console::until(const std::vector<std::string>& a) {
    usage(a, 3, 4, "until EXPR OP VALUE [S]");
    const std::string& op = a[1];
    if (op != "==" && op != "!=" && op != "<" && op != "<=" && op != ">" && op != ">=")
        throw ConsoleError("OP must be one of == != < <= > >=, got '" + op + "'");
    // Both sides go through tidy. A float field holding 0.9 would otherwise read as
    // 0.8999999761581421 and not equal the 0.9 typed here.
    const Json want = CommandLine::tidy(CommandLine::value(a[2]));
    if (op != "==" && op != "!=" && !want.is_number())
        throw ConsoleError(op + " needs a number to compare with, got " + jsonKind(want));
    const double seconds = a.size() == 4 ? number(a[3], "S", 0, kMaxSeconds) : 60.0;
    // Rounds up to whole frames: 2 s at 1/60 s per frame is 120 frames. The small subtraction
    // keeps a quotient such as 120.00000000000001 from becoming 121. With 0 s the budget is 0,
    // which means one read and no frame.
    const long budget = static_cast<long>(std::ceil(seconds / engine_.config().frameTime - 1e-9));
    std::string last = "never read";
    for (long frame = 0;; ++frame) {
        try {
            // Resolved afresh each time, because the object may appear or be replaced between
            // frames. Only ConsoleError is waited out; other exceptions end the command.
            Json have = CommandLine::tidy(address_.get(a[0]));
            if (compare(have, op, want)) return have;
            last = "last value " + CommandLine::dump(have);
        } catch (const ConsoleError& e) {
            // The thing may not exist yet (a scene still loading): keep waiting.
            last = e.what();
        }
        // Tested after the read, so the state left by the last frame is still checked: a budget of
        // 120 frames gives 121 reads.
        if (frame >= budget) break;
        if (engine_.app().quitRequested()) throw ConsoleError("until: the game quit while waiting");
        engine_.frame();
    }
    throw ConsoleError("until " + a[0] + " " + op + " " + CommandLine::dump(want) +
                       " timed out after " + CommandLine::dump(CommandLine::tidy(seconds)) +
                       " s (" + last + ")");
}

Json Console::move(const std::vector<std::string>& a) {
    const char* use = "move ADDR X Y Z  or  move ADDR OTHER [DX DY DZ]";
    if (a.size() < 2) throw ConsoleError(std::string("usage: ") + use);
    GameObject& o = address_.object(a[0]);
    glm::vec3 to{0.0f};
    const double big = 1e9;
    // "move A B" and "move A to B" both read as: to B's position.
    const size_t t = (a[1] == "to" || a[1] == "TO") && a.size() > 2 ? 2 : 1;
    // t is the position of the destination: 2 after "to", otherwise 1. "move A to B 0 1 0" has six
    // words, t + 4, so the last three are offsets.
    if (isAddress(a[t])) {
        if (a.size() != t + 1 && a.size() != t + 4)
            throw ConsoleError(std::string("usage: ") + use);
        // A copy of the position, so adding the offsets does not move the other object.
        to = address_.object(a[t]).transform().position();
        static const char* names[] = {"DX", "DY", "DZ"};
        if (a.size() == t + 4)
            for (int i = 0; i < 3; ++i)
                to[i] += static_cast<float>(number(a[t + 1 + size_t(i)], names[i], -big, big));
    } else {
        // Plain coordinates take exactly four words, so "to" in front of numbers ends in the usage
        // message.
        if (a.size() != 4) throw ConsoleError(std::string("usage: ") + use);
        static const char* names[] = {"X", "Y", "Z"};
        for (int i = 0; i < 3; ++i)
            to[i] = static_cast<float>(number(a[1 + i], names[i], -big, big));
    }
    o.transform().setPosition(to);
    return toJson(o.transform().position());
}

// Calls a method on the component an address names or, failing that, on the first live component
// of its object that has such a method.
Json Console::call(const std::vector<std::string>& a) {
    if (a.empty()) throw ConsoleError("usage: call ADDR.method [ARG]");
    const std::string& full = a[0];
    // The last dot separates the method: "@Card#Ace.flip" gives "@Card#Ace" and "flip". A dot at
    // either end would leave one side empty and is refused.
    size_t dot = full.rfind('.');
    if (dot == std::string::npos || dot + 1 >= full.size() || dot == 0)
        throw ConsoleError("call needs ADDR.method, got '" + full + "'");
    const std::string method = full.substr(dot + 1);
    const std::vector<std::string> args(a.begin() + 1, a.end());
    // Following lets a reference field stand for its target, so the method runs on what the field
    // points to.
    Place p = address_.follow(address_.resolve(full.substr(0, dot)));
    if (p.kind == Place::Kind::Component) {
        Component& c = *p.component;
        if (const MethodInfo* m = c.type().method(method))
            return componentMethod(c, *m, args, address_.resolver(), c.typeName() + "." + method);
    }
    // Must come before the loop: a plain value may have no object, and p.object would then be
    // null.
    if (p.kind == Place::Kind::Value)
        throw ConsoleError("'" + p.text + "' is a value, not an object");
    // Also reached for a component without such a method. The object is set in that case too, so
    // its other components get a chance, in their order.
    for (auto& c : p.object->components())
        if (c->alive())
            if (const MethodInfo* m = c->type().method(method))
                return componentMethod(*c, *m, args, address_.resolver(),
                                       c->typeName() + "." + method);
    throw ConsoleError("no method '" + method + "' on '" + p.text + "'");
}

}  // namespace ct
