/*
 * Turns a textual address into a Place, a bundle of closures that read and write one spot in the
 * running game. resolve picks a root from the prefix of the address, then parseSteps splits what
 * is left and member or element takes one step at a time, each building a new Place from the
 * previous one. A write inside a JSON value reads the parent, changes one part and hands the whole
 * back to the parent's setter, so it travels up to the field that owns it. Places hold raw
 * pointers, so one is good only while its target lives.
 */
#include "platform/console/Address.h"

#include <cmath>
#include <limits>

#include "platform/anim/Animator.h"
#include "platform/console/ConsoleError.h"
#include "platform/console/Globals.h"
#include "platform/core/Engine.h"
#include "platform/core/Json.h"
#include "platform/core/ObjectMembers.h"
#include "platform/prefs/Prefs.h"

namespace ct {

namespace {

// One step of a walk. isIndex tells which of the other two members counts; the unused one keeps
// its empty or zero value.
struct Step {
    bool isIndex = false;
    std::string name;
    int index = 0;
};

// Being noreturn, it can end functions that return a value, as at the bottom of objectMember.
[[noreturn]] void bad(const std::string& text, const std::string& why) {
    throw ConsoleError("bad address '" + text + "': " + why);
}

// ".a.b[0].c" into steps.
std::vector<Step> parseSteps(const std::string& rest, const std::string& full) {
    // ".hand.cards[2]" gives the member hand, the member cards and the index 2. Each pass starts
    // on a '.' or '[' and moves i past the whole piece, so the loop ends; an empty rest gives no
    // steps, and the root itself is the answer.
    std::vector<Step> steps;
    size_t i = 0;
    while (i < rest.size()) {
        if (rest[i] == '.') {
            size_t j = i + 1;
            while (j < rest.size() && rest[j] != '.' && rest[j] != '[') ++j;
            // Catches "..", ".[" and a trailing dot, which all leave a name of zero length.
            if (j == i + 1) bad(full, "empty member name");
            steps.push_back(Step{false, rest.substr(i + 1, j - i - 1), 0});
            i = j;
        } else if (rest[i] == '[') {
            size_t close = rest.find(']', i);
            if (close == std::string::npos) bad(full, "missing ']'");
            const std::string digits = rest.substr(i + 1, close - i - 1);
            // Nine digits stop at 999999999, which fits an int, so stoi cannot overflow. A minus
            // sign is no digit, so an index is never negative; element relies on that when it
            // casts to size_t.
            if (digits.empty() || digits.size() > 9 ||
                digits.find_first_not_of("0123456789") != std::string::npos)
                bad(full, "'" + digits + "' is not a valid index");
            steps.push_back(Step{true, "", std::stoi(digits)});
            i = close + 1;
        } else {
            // Reached when text follows a ']' directly, as in "[0]x".
            bad(full, std::string("unexpected '") + rest[i] + "'");
        }
    }
    return steps;
}

// Writes through `set`; a value that does not fit is an error naming the address.
template <class F>
std::function<void(const Json&)> writer(const std::string& text, F set) {
    // Both captures are copies, so the closure can outlive this call. Only FieldError is reworded;
    // other exceptions pass through unchanged.
    return [text, set](const Json& v) {
        try {
            set(v);
        } catch (const FieldError& e) {
            throw ConsoleError(text + ": " + e.what());
        }
    };
}

// Passing nullptr as `set` leaves p.set empty. Address::set and the steps below this place take
// that as read-only.
Place valuePlace(std::string text, std::function<Json()> get,
                 std::function<void(const Json&)> set) {
    Place p;
    p.kind = Place::Kind::Value;
    p.text = std::move(text);
    p.get = std::move(get);
    p.set = std::move(set);
    return p;
}

// An object reads as its path.
Place objectPlace(GameObject& o, std::string text) {
    Place p;
    p.kind = Place::Kind::Object;
    p.object = &o;
    p.text = std::move(text);
    GameObject* op = &o;
    // The path is worked out at each read, so it shows a rename made after the place was built.
    // With no setter, an object place is read-only.
    p.get = [op] { return Json(objectPath(op)); };
    return p;
}

// A component reads as all its reflected fields.
Place componentPlace(Component& c, std::string text) {
    Place p;
    p.kind = Place::Kind::Component;
    p.component = &c;
    // The owner is filled in as well, so code holding a component place can fall back on its
    // object, as Console::call does.
    p.object = &c.gameObject();
    p.text = std::move(text);
    Component* cp = &c;
    p.get = [cp] {
        Json j = Json::object();
        for (auto& f : cp->type().fields) j[f.name] = f.get(*cp);
        return j;
    };
    return p;
}

}  // namespace

// The resolver only stores the reference it gets, so it does not matter that this Address is still
// being built.
Address::Address(Engine& engine) : engine_(engine), resolver_(*this) {}

RefResolver& Address::resolver() { return resolver_; }

// The text goes through the full address grammar, so a reference argument may be "@Type#name" or a
// field that leads to an object, not just a path. A failed lookup becomes null here instead of an
// exception.
GameObject* Address::Resolver::object(const std::string& path) {
    try {
        return &a_.object(path);
    } catch (const ConsoleError&) {
        return nullptr;
    }
}

// Looks in the current scene's own templates first, then in the engine's. The scene pointer may be
// null, so it is tested before use.
bool Address::Resolver::hasTemplate(const std::string& name) {
    const Scene* s = a_.engine_.scene();
    if (s && s->templates.count(name)) return true;
    return a_.engine_.templates().exists(name);
}

Json Address::get(const std::string& address) {
    Place p = resolve(address);
    return p.get();
}

Json Address::set(const std::string& address, const Json& value) {
    Place p = resolve(address);
    // Calling an empty std::function would throw bad_function_call, which says nothing about the
    // address.
    if (!p.set) throw ConsoleError("'" + address + "' is read-only");
    p.set(value);
    return p.get();
}

// follow comes first, so a reference field counts as the object it points to. What is still a
// plain value after that is an error.
GameObject& Address::object(const std::string& address) {
    Place p = follow(resolve(address));
    if (p.kind == Place::Kind::Object) return *p.object;
    if (p.kind == Place::Kind::Component) return p.component->gameObject();
    throw ConsoleError("'" + address + "' does not name an object");
}

// The named roots are tested first and use up the whole address, with no steps parsed after them:
// "pref.a.b" is the key "a.b". Only '@' and '/' addresses go on to the walk at the end.
Place Address::resolve(const std::string& address) {
    const std::string& a = address;
    if (a.empty()) throw ConsoleError("empty address");

    if (a == "time.scale") {
        return valuePlace(
            a, [this] { return Json(engine_.timeScale()); },
            [this, a](const Json& v) {
                // The kind is tested first because get<double> throws on a value that is not a
                // number. Both ends, 0 and 100, are allowed.
                if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < 0 ||
                    v.get<double>() > 100)
                    throw ConsoleError(a + " expects a number from 0 to 100, got " + jsonKind(v));
                engine_.setTimeScale(v.get<float>());
            });
    }
    if (a == "scene") {
        // Read-only: a scene changes through `load` or the game's own buttons.
        return valuePlace(
            a,
            [this] {
                std::string n = engine_.sceneName();
                return n.empty() ? Json(nullptr) : Json(n);
            },
            nullptr);
    }
    if (a == "time.now")
        return valuePlace(
            a, [this] { return Json(engine_.time()); }, nullptr);
    // Must stay below the exact matches, or it would reject time.scale and time.now as well.
    if (a.rfind("time.", 0) == 0) bad(a, "time has only 'scale' and 'now'");

    if (a.rfind("global.", 0) == 0) {
        // "global.coins" gives "coins". The name must exist already, so a mistyped name is an
        // error and does not reach globals().set.
        std::string name = a.substr(7);
        if (!globals().has(name)) bad(a, "no global named '" + name + "'");
        return valuePlace(
            a, [name] { return globals().get(name); },
            [name](const Json& v) { globals().set(name, v); });
    }
    if (a.rfind("pref.", 0) == 0) {
        std::string key = a.substr(5);
        if (key.empty()) bad(a, "empty preference key");
        return valuePlace(
            a,
            [this, key] {
                Prefs& p = engine_.prefs();
                // An absent key reads as null, and writing null deletes the key, so a value read
                // here can be written back to restore either state.
                return p.hasKey(key) ? Json(p.getInt(key)) : Json(nullptr);
            },
            [this, key, a](const Json& v) {
                if (v.is_null()) {
                    engine_.prefs().deleteKey(key);
                    return;
                }
                // The 0.5 only gives d a value; is_number rejects such input below. The checks run
                // on the double because casting one outside int's range is undefined. 3.0 passes,
                // 3.5 fails, and NaN fails because it differs from its own floor.
                double d = v.is_number() ? v.get<double>() : 0.5;
                if (!v.is_number() || std::floor(d) != d || d < std::numeric_limits<int>::min() ||
                    d > std::numeric_limits<int>::max())
                    throw ConsoleError(a + " expects an integer, got " + jsonKind(v));
                engine_.prefs().setInt(key, static_cast<int>(d));
            });
    }

    Place at;
    std::string rest;
    if (a[0] == '@') {
        size_t end = a.find_first_of(".[", 1);
        // "@Deck#Main.cards[0]" gives the head "Deck#Main" and the rest ".cards[0]". The head ends
        // at the first '.' or '[', so an object name holding one of these cannot be picked this
        // way.
        std::string head = a.substr(1, end == std::string::npos ? std::string::npos : end - 1);
        rest = end == std::string::npos ? "" : a.substr(end);
        std::string type = head, name;
        if (size_t hash = head.find('#'); hash != std::string::npos) {
            type = head.substr(0, hash);
            // Splitting at the first '#' leaves later ones in the object name.
            name = head.substr(hash + 1);
            if (name.empty()) bad(a, "empty object name after '#'");
        }
        if (type.empty()) bad(a, "missing type name after '@'");
        at = byType(type, name, a);
    } else if (a[0] == '/') {
        // Dots before the last slash belong to object names; after it, try the
        // whole text first, then each cut at a '.' or '['.
        size_t lastSlash = a.rfind('/');
        // If the whole text names an object, cut stays at the end and rest is empty, so no steps
        // follow.
        GameObject* o = engine_.find(a);
        size_t cut = a.size();
        if (!o) {
            for (size_t i = a.find_first_of(".[", lastSlash); i != std::string::npos;
                 i = a.find_first_of(".[", i + 1)) {
                // Cuts are tried from left to right and the shortest match wins. For
                // "/A/v1.5.size" the order is "/A/v1", then "/A/v1.5"; if "/A/v1" exists,
                // ".5.size" is walked as its members.
                if ((o = engine_.find(a.substr(0, i)))) {
                    cut = i;
                    break;
                }
            }
        }
        if (!o) bad(a, "no object at that path");
        rest = a.substr(cut);
        at = objectPlace(*o, a.substr(0, cut));
    } else {
        bad(a, "expected @Type, /Path, global.NAME, pref.KEY, scene, time.scale or time.now");
    }

    // Each step replaces `at`. The new place copies the closures it needs from the old one, so the
    // old one can go.
    for (const Step& s : parseSteps(rest, a))
        at = s.isIndex ? element(at, s.index) : member(at, s.name);
    return at;
}

// Finds the single component a "@Type" or "@Type#name" head means. None or several is an error, so
// a command does not act on an arbitrary one.
Place Address::byType(const std::string& typeName, const std::string& objectName,
                      const std::string& text) {
    const TypeInfo* info = types().find(typeName);
    if (!info) bad(text, "no component type '" + typeName + "'");
    std::vector<Component*> active, inactive;
    engine_.forEachObject([&](GameObject& o) {
        // Objects on their way out can still be visited, so they are skipped here.
        if (o.markedForDestroy() || !o.alive()) return;
        if (!objectName.empty() && o.name() != objectName) return;
        // Types are compared by the address of their TypeInfo, so only that exact type matches,
        // not one with a table of its own.
        for (auto& c : o.components())
            if (c->alive() && &c->type() == info)
                (o.activeInHierarchy() ? active : inactive).push_back(c.get());
    });
    std::vector<Component*>* pick = &active;
    // Inactive objects count only when a name was given and no active object of that name carries
    // the type. Without a name they are left out, and the message says "no active".
    if (!objectName.empty() && active.empty()) pick = &inactive;
    if (pick->empty()) {
        if (objectName.empty()) bad(text, "no active " + typeName + " in the scene");
        bad(text, "no " + typeName + " on an object named '" + objectName + "'");
    }
    if (pick->size() > 1) {
        if (objectName.empty())
            bad(text, std::to_string(pick->size()) + " active " + typeName +
                          " components; pick one with @" + typeName + "#name");
        bad(text, std::to_string(pick->size()) + " objects named '" + objectName + "' carry a " +
                      typeName);
    }
    // Cuts the address back to its head for later messages. "@Card#Ace.value" keeps 1 + 4 + 1 + 3
    // = 9 characters, "@Card#Ace".
    return componentPlace(
        *pick->front(),
        text.substr(0, 1 + typeName.size() + (objectName.empty() ? 0 : 1 + objectName.size())));
}

// Makes one hop through a reference. The result is an object or component place, which passes
// through unchanged if followed again.
Place Address::follow(const Place& p) {
    if (p.kind != Place::Kind::Value || !p.field || !p.field->deref) return p;
    Target t;
    if (!p.field->deref(*p.component, p.index, t)) bad(p.text, "no such element");
    if (!t.object) throw ConsoleError("'" + p.text + "' is not set");
    // The text stays the address of the reference field, so messages show the route taken and not
    // the target's own path.
    return t.component ? componentPlace(*t.component, p.text) : objectPlace(*t.object, p.text);
}

// Following first lets a walk continue through a reference field into its target, so "@A.ref.name"
// reads a member of whatever ref points to.
Place Address::member(const Place& at0, const std::string& name) {
    const Place at = follow(at0);
    const std::string text = at.text + "." + name;
    switch (at.kind) {
        case Place::Kind::Object:
            return objectMember(*at.object, name, text);
        case Place::Kind::Component: {
            Component& c = *at.component;
            // The order decides who wins a shared name: the component's own fields, an Animator's
            // param, the built-in component members, then everything on its object.
            if (const FieldInfo* f = c.type().field(name)) return fieldPlace(c, *f, text);
            if (auto* anim = dynamic_cast<Animator*>(&c); anim && name == "param") {
                Place params = valuePlace(
                    text, [anim] { return toJson(anim->parameters); }, nullptr);
                // The list of parameters is read-only as a whole, but each child has its own
                // setter. A child is built without checking its name, which is left to getParam
                // and setParam.
                params.child = [anim, text](const std::string& n) {
                    const std::string t = text + "." + n;
                    return valuePlace(
                        t, [anim, n] { return anim->getParam(n); },
                        [anim, n, t](const Json& v) {
                            std::string why;
                            if (!anim->setParam(n, v, &why)) throw ConsoleError(t + ": " + why);
                        });
                };
                return params;
            }
            if (const ComponentMember* m = componentMember(name)) {
                Component* cp = &c;
                return valuePlace(
                    text, [cp, m] { return m->get(*cp); },
                    writer(text, [cp, m](const Json& v) { m->set(*cp, v); }));
            }
            return objectMember(c.gameObject(), name, text);
        }
        case Place::Kind::Value:
            break;
    }
    // Must come before the JSON lookup below. That would also find a parameter by key but, the
    // parent being read-only, would give a place that cannot be written.
    if (at.child) return at.child(name);
    // Inside a plain value: a key of a JSON object (position.x).
    Json current = at.get();
    // The key must exist already, so a write cannot add a new one to the object.
    if (!current.is_object() || !current.contains(name))
        bad(text, "'" + at.text + "' has no member '" + name + "'");
    auto parentGet = at.get;
    auto parentSet = at.set;
    std::function<void(const Json&)> set;
    // Writing 5 to position.x reads the whole position, replaces x and sends it all to the
    // parent's setter. The parent is read again at write time, so its other keys are current.
    // Under a read-only parent `set` stays empty.
    if (parentSet)
        set = [parentGet, parentSet, name](const Json& v) {
            Json whole = parentGet();
            whole[name] = v;
            parentSet(whole);
        };
    return valuePlace(
        text, [parentGet, name] { return parentGet().at(name); }, set);
}

// Does not follow references: indexing an object or component is an error. The index is at least
// 0, as parseSteps accepts digits only.
Place Address::element(const Place& at, int index) {
    const std::string text = at.text + "[" + std::to_string(index) + "]";
    if (at.kind != Place::Kind::Value) bad(text, "'" + at.text + "' is not an array");
    Json current = at.get();
    if (!current.is_array()) bad(text, "'" + at.text + "' is not an array");
    if (static_cast<size_t>(index) >= current.size())
        bad(text, "index " + std::to_string(index) + " is past the end (size " +
                      std::to_string(current.size()) + ")");
    auto parentGet = at.get;
    auto parentSet = at.set;
    std::function<void(const Json&)> set;
    if (parentSet)
        set = [parentGet, parentSet, index](const Json& v) {
            Json whole = parentGet();
            // at() throws if the array has shrunk since the place was built; [] would grow it with
            // nulls.
            whole.at(static_cast<size_t>(index)) = v;
            parentSet(whole);
        };
    Place p = valuePlace(
        text, [parentGet, index] { return parentGet().at(static_cast<size_t>(index)); }, set);
    // An element of an array of references can still be followed.
    if (at.field && at.field->deref && at.index < 0) {
        // follow needs the field, its component and the index together to find the target. Only
        // the array field itself, whose index is still -1, hands them on, so an element of an
        // element is a plain value.
        p.field = at.field;
        p.component = at.component;
        p.object = at.object;
        p.index = index;
    }
    return p;
}

// The kind stays Value although component and object are set. The setter uses this Address's
// resolver_ to look up references, so the place must not outlive the Address.
Place Address::fieldPlace(Component& c, const FieldInfo& f, const std::string& text) {
    Component* cp = &c;
    const FieldInfo* fp = &f;
    Place p = valuePlace(
        text, [cp, fp] { return fp->get(*cp); },
        writer(text, [this, cp, fp](const Json& v) { fp->set(*cp, v, resolver_); }));
    p.component = cp;
    p.object = &c.gameObject();
    // Set for reference fields only, which is how follow tells them from plain values.
    if (f.deref) p.field = fp;
    return p;
}

// Looks for a built-in member, then a component by name, then a field on the live components in
// their order. If two components have a field of the same name, the first one wins; naming the
// component reaches the other.
Place Address::objectMember(GameObject& o, const std::string& name, const std::string& text) {
    GameObject* op = &o;
    // The ct:: is needed because this method hides the free function of the same name.
    if (const ObjectMember* m = ct::objectMember(name))
        return valuePlace(
            text, [op, m] { return m->get(*op); },
            writer(text, [op, m](const Json& v) { m->set(*op, v); }));
    if (Component* c = o.findComponent(name)) return componentPlace(*c, text);
    for (auto& c : o.components())
        if (c->alive())
            if (const FieldInfo* f = c->type().field(name)) return fieldPlace(*c, *f, text);
    bad(text, "object '" + objectPath(op) + "' has no member, component or field '" + name + "'");
}

}  // namespace ct
