#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Reflection.h"

namespace ct {

// A built-in member of every object (or of every component), as scene files
// and the console name it: one reader and one writer each, so `position` or
// `active` means the same wherever it is written. Writers throw FieldError
// saying what the value should have been.
//
// A scene file writes an object's members before the object is hung under
// its parent, so there a world value (`position`, `rotation`) is relative to
// the parent by construction.
struct ObjectMember {
    const char* name;
    std::function<Json(const GameObject&)> get;
    std::function<void(GameObject&, const Json&)> set;
};

struct ComponentMember {
    const char* name;
    std::function<Json(const Component&)> get;
    std::function<void(Component&, const Json&)> set;
};

// The member called `name`, or null.
const ObjectMember* objectMember(const std::string& name);
const ComponentMember* componentMember(const std::string& name);
const std::vector<ObjectMember>& objectMembers();

}  // namespace ct
