#include "platform/core/Reflection.h"

#include <climits>
#include <cmath>

namespace ct {

TypeRegistry& types() {
    static TypeRegistry registry;
    return registry;
}

const TypeInfo* TypeRegistry::find(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::find(std::type_index t) const {
    auto it = byType_.find(t);
    return it == byType_.end() ? nullptr : it->second;
}

std::vector<std::string> TypeRegistry::names() const {
    std::vector<std::string> out;
    for (auto& [n, _] : byName_) out.push_back(n);
    return out;
}

const FieldInfo* TypeInfo::field(const std::string& n) const {
    auto it = fieldIndex.find(n);
    return it == fieldIndex.end() ? nullptr : &fields[it->second];
}

const MethodInfo* TypeInfo::method(const std::string& n) const {
    auto it = methodIndex.find(n);
    return it == methodIndex.end() ? nullptr : &methods[it->second];
}

void TypeInfo::labelRefs(Component& c) const {
    for (auto& f : fields)
        if (f.label) f.label(c, RefLabel{&name, &f.name, -1});
}

namespace {
// Plain fields never look paths up.
class NoPaths : public RefResolver {
public:
    GameObject* object(const std::string& path) override {
        throw FieldError("no object path can be used here: " + path);
    }
    bool hasTemplate(const std::string&) override { return false; }
};
}  // namespace

void setReflectedField(Component& c, const std::string& field, const Json& value) {
    const FieldInfo* f = c.type().field(field);
    if (!f) throw FieldError(c.typeName() + " has no field " + field);
    if (f->deref) throw FieldError(c.typeName() + "." + field + " is a reference");
    NoPaths none;
    try {
        f->set(c, value, none);
    } catch (const FieldError& e) {
        throw FieldError(c.typeName() + "." + field + ": " + e.what());
    }
}

Json callReflected(Component& c, const std::string& method, const Json& arg) {
    const MethodInfo* m = c.type().method(method);
    if (!m) throw FieldError(c.typeName() + " has no method " + method);
    if (m->arg == ArgKind::Object)
        throw FieldError(c.typeName() + "." + method + " takes an object");
    NoPaths none;
    try {
        return m->call(c, arg, &none);
    } catch (const FieldError& e) {
        throw FieldError(c.typeName() + "." + method + ": " + e.what());
    }
}

const char* argKindName(ArgKind k) {
    switch (k) {
        case ArgKind::None:
            return "no argument";
        case ArgKind::Int:
            return "an integer";
        case ArgKind::Float:
            return "a number";
        case ArgKind::Bool:
            return "true or false";
        case ArgKind::String:
            return "a string";
        case ArgKind::Object:
            return "an object path";
    }
    return "?";
}

std::string jsonKind(const Json& j) {
    if (j.is_number_float()) return "the number " + j.dump();
    if (j.is_number()) return "the integer " + j.dump();
    if (j.is_string()) return "the string " + j.dump();
    if (j.is_boolean()) return j.dump();
    if (j.is_null()) return "null";
    if (j.is_array()) return "an array";
    return "an object";
}

std::string objectPath(const GameObject* o) {
    if (!o) return "";
    std::string p;
    for (; o; o = o->parent()) p = "/" + o->name() + p;
    return p;
}

const std::string& registeredName(const std::type_info& t) {
    static const std::string unknown = "component";
    const TypeInfo* info = types().find(std::type_index(t));
    return info ? info->name : unknown;
}

int ArgTraits<int>::from(const Json& j, RefResolver*) {
    if (j.is_number()) {
        try {
            return intOf(j);
        } catch (const FieldError&) {
        }
    }
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        try {
            size_t used = 0;
            int v = std::stoi(s, &used);
            if (used == s.size()) return v;
        } catch (const std::exception&) {
        }
    }
    throw FieldError("expected an integer argument, got " + jsonKind(j));
}

float ArgTraits<float>::from(const Json& j, RefResolver*) {
    if (j.is_number()) {
        try {
            return floatOf(j);
        } catch (const FieldError&) {
        }
    }
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        try {
            size_t used = 0;
            float v = std::stof(s, &used);
            if (used == s.size() && std::isfinite(v)) return v;
        } catch (const std::exception&) {
        }
    }
    throw FieldError("expected a number argument, got " + jsonKind(j));
}

bool ArgTraits<bool>::from(const Json& j, RefResolver*) {
    if (j.is_boolean()) return j.get<bool>();
    if (j.is_string() && (j == "true" || j == "false")) return j == "true";
    throw FieldError("expected true or false, got " + jsonKind(j));
}

std::string ArgTraits<std::string>::from(const Json& j, RefResolver*) {
    if (j.is_string()) return j.get<std::string>();
    if (j.is_null()) return "";
    return j.dump();
}

GameObject* ArgTraits<GameObject*>::from(const Json& j, RefResolver* r) {
    if (j.is_null()) return nullptr;
    if (!j.is_string()) throw FieldError("expected an object path, got " + jsonKind(j));
    GameObject* o = r ? r->object(j.get<std::string>()) : nullptr;
    if (!o) throw FieldError("no object at '" + j.get<std::string>() + "'");
    return o;
}

}  // namespace ct
