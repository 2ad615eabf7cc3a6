/*
 * Lets text-driven callers read and write the built-in properties of objects and components by
 * name. A lookup returns an entry of a static table, whose getter makes JSON and whose setter
 * checks the JSON before handing a typed value to the object. A value of the wrong kind ends in a
 * FieldError, raised before the object's own setter is called.
 */
#include "platform/core/ObjectMembers.h"

#include <cmath>

#include "platform/core/Json.h"
#include "platform/core/Transform.h"

namespace ct {

namespace {

// Only real JSON booleans pass; 1 or "true" is refused.
bool toBool(const Json& v) {
    if (!v.is_boolean()) throw FieldError("expected true or false, got " + jsonKind(v));
    return v.get<bool>();
}

std::string toString(const Json& v) {
    if (!v.is_string()) throw FieldError("expected a string, got " + jsonKind(v));
    return v.get<std::string>();
}

// Takes [1, 2, 3] or an object with x, y and z. It fills a local vector, so a refusal at the third
// number leaves the object as it was.
glm::vec3 toVec3(const Json& v) {
    glm::vec3 out{};
    VecTraits<3>::load(out, v);  // refuses what a float cannot hold
    return out;
}

Json fromVec3(const glm::vec3& v) { return toJson(v); }

}  // namespace

// Built at the first call and not changed afterwards, so pointers to its entries stay valid until
// the program's static objects are destroyed.
const std::vector<ObjectMember>& objectMembers() {
    static const std::vector<ObjectMember> members = {
        // Reads whether the object shows (itself and every parent); writes its own flag.
        {"active", [](const GameObject& o) { return Json(o.activeInHierarchy()); },
         [](GameObject& o, const Json& v) { o.setActive(toBool(v)); }},
        {"activeSelf", [](const GameObject& o) { return Json(o.activeSelf()); },
         [](GameObject& o, const Json& v) { o.setActive(toBool(v)); }},
        {"name", [](const GameObject& o) { return Json(o.name()); },
         [](GameObject& o, const Json& v) {
             // A NUL would cut the name short wherever it is shown or looked up.
             if (!v.is_string() || v.get<std::string>().empty() ||
                 v.get<std::string>().find_first_of(std::string("/\0", 2)) != std::string::npos)
                 throw FieldError("expected a name without '/' or NUL, got " + jsonKind(v));
             o.setName(v.get<std::string>());
         }},
        {"tag", [](const GameObject& o) { return Json(o.tag()); },
         [](GameObject& o, const Json& v) { o.setTag(toString(v)); }},
        {"layer", [](const GameObject& o) { return Json(o.layer()); },
         [](GameObject& o, const Json& v) {
             // The integer test comes first, so 3.0 is refused although it is whole. An unsigned
             // number too big for int64_t turns negative in the conversion and is refused as well.
             if (!v.is_number_integer() || v.get<int64_t>() < 0 || v.get<int64_t>() > 31)
                 throw FieldError("expected a layer from 0 to 31, got " + jsonKind(v));
             o.setLayer(v.get<int>());
         }},
        {"position", [](const GameObject& o) { return fromVec3(o.transform().position()); },
         [](GameObject& o, const Json& v) { o.transform().setPosition(toVec3(v)); }},
        {"localPosition",
         [](const GameObject& o) { return fromVec3(o.transform().localPosition()); },
         [](GameObject& o, const Json& v) { o.transform().setLocalPosition(toVec3(v)); }},
        // Euler angles in degrees.
        {"rotation", [](const GameObject& o) { return fromVec3(o.transform().eulerAngles()); },
         [](GameObject& o, const Json& v) { o.transform().setEulerAngles(toVec3(v)); }},
        {"scale", [](const GameObject& o) { return fromVec3(o.transform().localScale()); },
         [](GameObject& o, const Json& v) { o.transform().setLocalScale(toVec3(v)); }},
    };
    return members;
}

// Scans in table order and compares exactly, case included. The result points into the static
// table and must not be freed.
const ObjectMember* objectMember(const std::string& name) {
    for (const ObjectMember& m : objectMembers())
        if (name == m.name) return &m;
    return nullptr;
}

// Works as objectMember() does, on a table of its own that is built at the first lookup.
const ComponentMember* componentMember(const std::string& name) {
    static const std::vector<ComponentMember> members = {
        {"enabled", [](const Component& c) { return Json(c.enabled()); },
         [](Component& c, const Json& v) { c.setEnabled(toBool(v)); }},
    };
    for (const ComponentMember& m : members)
        if (name == m.name) return &m;
    return nullptr;
}

}  // namespace ct
