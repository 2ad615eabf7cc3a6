/*
 * Turns a JSON description of a button's call into a checked binding, and later makes that call.
 * Loading resolves the objects and proves that a method accepts the argument, but the binding
 * keeps the method's name, not a pointer to it. Describing and calling therefore search the
 * target's components again, with the same matching rules as the load, and so follow components
 * that came or went since.
 */
#include "platform/core/ClickBinding.h"

#include <cfloat>
#include <climits>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Json.h"

namespace ct {

namespace {

const char* kBuiltinSetActive = "setActive";

// Shared by load, describe and call, so that they agree on which method a binding means. Kinds
// overlap: 3 fits both Int and Float, 2.5 fits Float only, and a string fits both String and
// Object.
bool argFits(ArgKind kind, const Json& arg) {
    switch (kind) {
        case ArgKind::None:
            return arg.is_null();
        case ArgKind::Int: {
            if (!arg.is_number()) return false;
            const double d = arg.get<double>();
            // NaN fails the first comparison, since it equals nothing, and infinity fails the INT
            // limits.
            return d == std::floor(d) && d >= INT_MIN && d <= INT_MAX;
        }
        case ArgKind::Float:
            return arg.is_number() && std::isfinite(arg.get<double>()) &&
                   std::fabs(arg.get<double>()) <= double(FLT_MAX);
        case ArgKind::Bool:
            return arg.is_boolean();
        case ArgKind::String:
        case ArgKind::Object:  // an object is named by its address
            return arg.is_string();
    }
    return false;
}

std::string givenKind(const Json& arg) {
    if (arg.is_null()) return "no argument";
    return jsonKind(arg);
}

// The components of `obj` that offer `method` (of type `component` when given).
struct Candidate {
    Component* component;
    const MethodInfo* method;
};

// Keeps the order of the object's components, which decides ties between equally fitting methods.
// The result holds bare pointers, so use it at once and do not store it.
std::vector<Candidate> candidates(const GameObject& obj, const std::string& component,
                                  const std::string& method) {
    std::vector<Candidate> out;
    for (auto& c : obj.components()) {
        if (!c->alive()) continue;
        if (!component.empty() && c->typeName() != component) continue;
        if (const MethodInfo* m = c->type().method(method)) out.push_back({c.get(), m});
    }
    return out;
}

// Hands an object argument, resolved when the scene was built, to the call.
class BoundObject : public RefResolver {
public:
    explicit BoundObject(GameObject* o) : o_(o) {}
    // Ignores the path it is asked for: the object was already looked up at load, so the call
    // needs no second search.
    GameObject* object(const std::string&) override { return o_; }
    bool hasTemplate(const std::string&) override { return false; }

private:
    GameObject* o_;
};

}  // namespace

// Throws FieldError for anything wrong, and writes to the binding only after the last check, so a
// failed load leaves it unchanged.
void loadClickBinding(ClickBinding& b, const Json& j, RefResolver& r) {
    if (!j.is_object())
        throw FieldError("expected {\"target\", \"method\"[, \"arg\"]}, got " + jsonKind(j));
    // Unknown keys are refused so that a slip such as "args" fails here instead of silently
    // dropping the argument.
    for (auto& [key, value] : j.items()) {
        (void)value;
        if (key != "target" && key != "method" && key != "arg" && key != "component")
            throw FieldError("unknown key \"" + key +
                             "\" (expected target, method, arg, component)");
    }
    auto t = j.find("target");
    if (t == j.end() || !t->is_string()) throw FieldError("\"target\" must be an object path");
    auto m = j.find("method");
    if (m == j.end() || !m->is_string() || m->get<std::string>().empty())
        throw FieldError("\"method\" must be a method name");
    std::string component;
    if (auto c = j.find("component"); c != j.end()) {
        if (!c->is_string()) throw FieldError("\"component\" must be a type name");
        component = c->get<std::string>();
    }
    // A missing "arg" and an explicit null are the same from here on, and both fit only methods
    // without an argument.
    Json arg = j.value("arg", Json());

    const std::string path = t->get<std::string>();
    const std::string method = m->get<std::string>();
    GameObject* target = r.object(path);
    if (!target) throw FieldError("no object at '" + path + "'");
    if (!component.empty() && !target->findComponent(component))
        throw FieldError("object '" + path + "' has no " + component);

    auto found = candidates(*target, component, method);
    Ref<GameObject> argObject;
    if (found.empty()) {
        // The built-in applies only when no component offers the name and the binding names no
        // component, so a component's own setActive takes precedence.
        if (method == kBuiltinSetActive && component.empty()) {
            if (!arg.is_boolean())
                throw FieldError("setActive on '" + path +
                                 "' takes true or false, the binding gives " + givenKind(arg));
        } else {
            throw FieldError("no component on '" + path + "' has a method '" + method + "'" +
                             (component.empty() ? "" : " (looked in " + component + ")"));
        }
    } else {
        // The first component whose method accepts the argument wins. If one takes a string and
        // the next an integer, the argument 3 selects the second.
        const Candidate* match = nullptr;
        for (auto& c : found)
            if (argFits(c.method->arg, arg)) {
                match = &c;
                break;
            }
        if (!match) {
            const Candidate& c = found.front();
            throw FieldError(c.component->typeName() + "." + method + " on '" + path + "' takes " +
                             argKindName(c.method->arg) + ", the binding gives " + givenKind(arg));
        }
        // Looked up now so that a missing argument object fails the load. The argument is known to
        // be a string here, because it passed the Object check.
        if (match->method->arg == ArgKind::Object) {
            GameObject* o = r.object(arg.get<std::string>());
            if (!o) throw FieldError("argument: no object at '" + arg.get<std::string>() + "'");
            argObject.reset(o);
        }
    }
    b.target.reset(target);
    b.targetPath = path;
    b.component = component;
    b.method = method;
    b.arg = std::move(arg);
    b.argObject = argObject;
}

Json saveClickBinding(const ClickBinding& b) {
    Json j = Json::object();
    // A live target gives its current path, which may differ from the loaded one if it was renamed
    // or moved; the loaded path serves once it is gone.
    j["target"] = b.target.get() ? objectPath(b.target.get()) : b.targetPath;
    j["method"] = b.method;
    if (!b.arg.is_null()) j["arg"] = b.arg;
    if (!b.component.empty()) j["component"] = b.component;
    return j;
}

// Without a stored component, the type shown is the one a call would pick now. A built-in call
// reads "GameObject.setActive(true) on /Menu"; the type is "?" when the target is gone or nothing
// fits.
std::string ClickBinding::describe() const {
    std::string type = component;
    if (type.empty()) {
        if (GameObject* o = target.get()) {
            auto found = candidates(*o, "", method);
            for (auto& c : found)
                if (argFits(c.method->arg, arg)) {
                    type = c.component->typeName();
                    break;
                }
            if (type.empty() && method == kBuiltinSetActive) type = "GameObject";
        }
    }
    std::string s = (type.empty() ? std::string("?") : type) + "." + method + "(";
    if (!arg.is_null()) s += arg.dump();
    s += ")";
    if (!targetPath.empty()) s += " on " + targetPath;
    return s;
}

bool ClickBinding::call(std::string* why) const {
    GameObject* o = target.get();
    if (!o) {
        if (why) *why = "target '" + targetPath + "' is gone";
        return false;
    }
    for (auto& c : candidates(*o, component, method)) {
        if (!argFits(c.method->arg, arg)) continue;
        // A vanished argument object stops the call before the method runs, and no later candidate
        // is tried.
        if (c.method->arg == ArgKind::Object && !argObject.get()) {
            if (why) *why = "argument object '" + arg.get<std::string>() + "' is gone";
            return false;
        }
        BoundObject resolver(argObject.get());
        Component* comp = c.component;
        const MethodInfo* m = c.method;
        engine().guard(comp, m->name.c_str(), [&] { m->call(*comp, arg, &resolver); });
        // One press runs one method at most. True means the call was handed to the guard, even if
        // the method then faulted.
        return true;
    }
    // Reached only when no component method accepted the argument.
    if (method == kBuiltinSetActive && component.empty() && arg.is_boolean()) {
        o->setActive(arg.get<bool>());
        return true;
    }
    if (why)
        *why = "no component on '" + objectPath(o) + "' has a method '" + method + "' any more";
    return false;
}

void FieldTraits<ClickBinding>::save(const ClickBinding& v, Json& out) {
    out = saveClickBinding(v);
}

}  // namespace ct
