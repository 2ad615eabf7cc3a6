/*
 * Turns typed console words into calls on the shared Input object: one command taps a key, the
 * other holds or releases an axis. Each handler checks its words before it changes any input state
 * and throws ConsoleError on a bad one. On success it returns what it did as JSON, with a null
 * value for a released axis.
 */
#include "platform/input/InputConsole.h"

#include <cmath>
#include <cstdlib>

#include "platform/console/Console.h"
#include "platform/input/Input.h"

namespace ct {

namespace {

std::string join(const std::vector<std::string>& words, size_t from, size_t to) {
    std::string s;
    for (size_t i = from; i < to; ++i) s += (s.empty() ? "" : " ") + words[i];
    return s;
}

}  // namespace

void installInputCommands(Console& console) {
    Input::get();

    console.addCommand("key", [](Console&, const std::vector<std::string>& args) -> Json {
        if (args.empty()) throw ConsoleError("usage: key NAME (for example: key escape)");
        const std::string name = Input::normalizeKey(join(args, 0, args.size()));
        if (!Input::isKnownKey(name)) throw ConsoleError("key: unknown key '" + name + "'");
        Input::get().tapKey(name);
        return name;
    });

    console.addCommand("axis", [](Console&, const std::vector<std::string>& args) -> Json {
        // Axis names may hold blanks ("Mouse X"): the value is the last word.
        if (args.size() < 2) throw ConsoleError("usage: axis NAME VALUE|off");
        const std::string name = join(args, 0, args.size() - 1);
        const std::string& text = args.back();
        Input& in = Input::get();
        if (!in.hasAxis(name)) throw ConsoleError("axis: unknown axis '" + name + "'");
        if (text == "off") {
            in.releaseAxis(name);
            return Json{{"axis", name}, {"value", nullptr}};
        }
        char* end = nullptr;
        const double v = std::strtod(text.c_str(), &end);
        // strtod stops at the first character it cannot use, so "1.5x" leaves end on the x and is
        // refused. Empty text needs its own test, because end then already sits on the terminator.
        // isfinite refuses "nan", "inf" and numbers too large for a double.
        if (text.empty() || *end != '\0' || !std::isfinite(v))
            throw ConsoleError("axis: expected a number or off, got '" + text + "'");
        in.holdAxis(name, static_cast<float>(v));
        return Json{{"axis", name}, {"value", v}};
    });
}

}  // namespace ct
