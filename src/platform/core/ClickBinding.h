#pragma once
#include <string>

#include "platform/core/Json.h"
#include "platform/core/Reflection.h"

namespace ct {

class Component;

// One call a button makes when pressed, set where the scene is built:
// {"target": "/Path/To/Object", "method": "name", "arg": value,
//  "component": "TypeName"}. "arg" is left out for methods without an
// argument; "component" is needed only when several components of the target
// offer the method. "setActive" with a bool shows or hides the target itself
// when no component offers a method of that name.
struct ClickBinding {
    Ref<GameObject> target;
    std::string targetPath;
    std::string component;
    std::string method;
    Json arg;                   // null: no argument
    Ref<GameObject> argObject;  // for methods taking an object

    // "Type.method(arg)" for listings.
    std::string describe() const;
    // Runs the call. False with the reason when it could not be made; a
    // fault inside the called method is logged by the engine's guard.
    bool call(std::string* why = nullptr) const;
};

// Checks the binding against the target's reflection tables while the scene
// is built, so a wrong name fails the load instead of a later press.
void loadClickBinding(ClickBinding& b, const Json& j, RefResolver& r);
Json saveClickBinding(const ClickBinding& b);

template <>
struct FieldTraits<ClickBinding> {
    static const char* name() { return "click binding"; }
    static void load(ClickBinding& v, const Json& j, RefResolver& r) { loadClickBinding(v, j, r); }
    static void save(const ClickBinding& v, Json& out);
};

}  // namespace ct
