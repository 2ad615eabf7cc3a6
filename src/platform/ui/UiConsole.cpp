/*
 * Connects the UI to the console: each command checks its argument count, asks the running systems
 * or the scene, and answers with Json or throws a ConsoleError. Installing the commands also makes
 * sure the input, UI and fade systems exist. The press command goes through UiSystem::press, so it
 * meets the same refusals there as a tap does.
 */
#include "platform/ui/UiConsole.h"

#include "platform/console/Console.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Minimap.h"
#include "platform/ui/ScreenFade.h"
#include "platform/ui/UiSystem.h"

namespace ct {

namespace {

Json vec(glm::vec2 v) { return Json::array({v.x, v.y}); }
Json vec(glm::vec3 v) { return Json::array({v.x, v.y, v.z}); }
Json vec(glm::vec4 v) { return Json::array({v.x, v.y, v.z, v.w}); }

// Accepts the address of a Button, of another component, or of an object; the last two fall back
// to the Button on that object. Other kinds of place are an error.
Button& buttonAt(Console& c, const std::string& address) {
    Place p = c.address().follow(c.address().resolve(address));
    if (p.kind == Place::Kind::Component) {
        if (auto* b = dynamic_cast<Button*>(p.component)) return *b;
        p.object = &p.component->gameObject();
    } else if (p.kind != Place::Kind::Object) {
        throw ConsoleError("'" + address + "' does not name a button");
    }
    Button* b = p.object->getComponent<Button>();
    if (!b) throw ConsoleError("'" + address + "' (" + objectPath(p.object) + ") has no Button");
    return *b;
}

}  // namespace

void installUiCommands(Console& console) {
    // Input first: its frame step must run before anything reads it.
    Input::get();
    // On first use this adds ScreenFade ahead of UiSystem, so the call after it finds the fade
    // already there.
    UiSystem::get();
    ScreenFade::get();

    console.addCommand("press", [](Console& c, const std::vector<std::string>& args) -> Json {
        if (args.size() != 1) throw ConsoleError("usage: press ADDR");
        Button& b = buttonAt(c, args[0]);
        Json calls = Json::array();
        // Read before the press, so the answer tells what was bound at that moment even if a
        // handler changes the bindings. Listeners added in code are not in this list, though
        // `buttons` counts them.
        for (auto& binding : b.onClick) calls.push_back(binding.describe());
        const std::string path = objectPath(&b.gameObject());
        std::string why;
        if (!UiSystem::get().press(b, &why)) throw ConsoleError("press " + args[0] + ": " + why);
        return Json{{"button", path}, {"calls", calls}};
    });

    console.addCommand("buttons", [](Console&, const std::vector<std::string>& args) -> Json {
        if (!args.empty()) throw ConsoleError("buttons takes no arguments");
        Json out = Json::array();
        for (auto& l : UiSystem::get().buttons())
            out.push_back(Json{{"path", l.path}, {"calls", l.calls}});
        return out;
    });

    console.addCommand("fade", [](Console&, const std::vector<std::string>& args) -> Json {
        if (!args.empty()) throw ConsoleError("fade takes no arguments");
        // After a fade ends, target keeps the last goal while fading turns false. With no overlay,
        // amount and target are both 0.
        const ScreenFade& f = ScreenFade::get();
        return Json{{"present", f.present()},
                    {"amount", f.amount()},
                    {"target", f.target()},
                    {"fading", f.fading()}};
    });

    console.addCommand("minimap", [](Console& c, const std::vector<std::string>& args) -> Json {
        if (!args.empty()) throw ConsoleError("minimap takes no arguments");
        Minimap* map = c.engine().findObjectOfType<Minimap>();
        // A missing minimap is an error, while one without markers answers an empty array.
        if (!map) throw ConsoleError("no minimap on screen");
        Json out = Json::array();
        for (auto& e : map->markers()) {
            out.push_back(Json{{"path", e.path},
                               {"label", e.label},
                               {"icon", e.icon},
                               {"color", vec(e.color)},
                               {"world", vec(e.world)},
                               {"map", vec(e.map)},
                               {"onMap", e.onMap},
                               {"player", e.isPlayer}});
        }
        return out;
    });
}

}  // namespace ct
