/*
 * Connects components to JSON through registered type information: finding types, fields and
 * methods by name, loading and saving field values, and converting call arguments and results.
 * setReflectedField() and callReflected() look a member up, run its stored function with a
 * resolver that knows no paths, and prefix any FieldError with the class and member. The
 * FieldTraits loaders demand the right JSON kind, while the ArgTraits converters for numbers and
 * booleans also accept text. Refusals travel as FieldError, with jsonKind() describing the value
 * that was received.
 */
#include <climits>
#include <cmath>

#include "platform/core/Json.h"

namespace ct {

// Created at the first call, so code running during static initialisation in another file finds it
// ready whatever the order.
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

// The index maps a name to a position in `fields`, so the two must change together.
const FieldInfo* TypeInfo::field(const std::string& n) const {
    auto it = fieldIndex.find(n);
    return it == fieldIndex.end() ? nullptr : &fields[it->second];
}

const MethodInfo* TypeInfo::method(const std::string& n) const {
    auto it = methodIndex.find(n);
    return it == methodIndex.end() ? nullptr : &methods[it->second];
}

// The labels keep pointers to this TypeInfo's own strings, so it must stay in place for as long as
// a labelled handle may report an error.
void TypeInfo::labelRefs(Component& c) const {
    for (auto& f : fields)
        if (f.label) f.label(c, RefLabel{&name, &f.name, -1});
}

namespace {
// Plain fields never look paths up.
class NoPaths : public RefResolver {
public:
    // Throws instead of returning null, so the message says that paths are not usable here, not
    // that the object is absent.
    GameObject* object(const std::string& path) override {
        throw FieldError("no object path can be used here: " + path);
    }
    // Makes a template name fail to load too; null still clears a Prefab field.
    bool hasTemplate(const std::string&) override { return false; }
};
}  // namespace

void setReflectedField(Component& c, const std::string& field, const Json& value) {
    const FieldInfo* f = c.type().field(field);
    if (!f) throw FieldError(c.typeName() + " has no field " + field);
    // Refused before the setter runs, since the resolver used below could not find a target.
    if (f->deref) throw FieldError(c.typeName() + "." + field + " is a reference");
    NoPaths none;
    try {
        f->set(c, value, none);
    } catch (const FieldError& e) {
        // The inner error knows only the value, so the class and field are added here.
        throw FieldError(c.typeName() + "." + field + ": " + e.what());
    }
}

Json FieldInfo::get(const Component& c) const {
    Json out;
    save(c, out);
    return out;
}

// The result stays null when the method writes nothing to `out`.
Json MethodInfo::call(Component& c, const Json& value, RefResolver* resolver) const {
    Json out;
    invoke(c, value, resolver, out);
    return out;
}

// The nullptr becomes a JSON null, which stands for no argument in the overload below.
Json callReflected(Component& c, const std::string& method) {
    return callReflected(c, method, nullptr);
}

Json callReflected(Component& c, const std::string& method, const Json& arg) {
    const MethodInfo* m = c.type().method(method);
    if (!m) throw FieldError(c.typeName() + " has no method " + method);
    // Refused up front, as no resolver is at hand to turn a path into an object.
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
    // Reached only by a value outside the enum. With no default case, compilers can warn when a
    // new kind is left out above.
    return "?";
}

std::string jsonKind(const Json& j) {
    // The float test must come first, because is_number() is true for floats as well. Strings keep
    // their quotes in the dump, so "5" and 5 read differently in an error.
    if (j.is_number_float()) return "the number " + j.dump();
    if (j.is_number()) return "the integer " + j.dump();
    if (j.is_string()) return "the string " + j.dump();
    if (j.is_boolean()) return j.dump();
    if (j.is_null()) return "null";
    if (j.is_array()) return "an array";
    return "an object";
}

// Climbs to the root and puts each name in front: a wheel under a car gives /car/wheel. Null gives
// an empty string.
std::string objectPath(const GameObject* o) {
    if (!o) return "";
    std::string p;
    for (; o; o = o->parent()) p = "/" + o->name() + p;
    return p;
}

const std::string& registeredName(const std::type_info& t) {
    // Static because a reference is returned; it serves types that were not registered.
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
            // stoi stops at the first character it cannot use: "12abc" gives 12 with 2 characters
            // used out of 5, and is refused.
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
            // stof reads "inf" and "nan" as values, so they are refused here; "1e99" makes it
            // throw and lands in the catch.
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

// Accepts every kind: null becomes an empty string, and anything else that is not a string becomes
// its JSON text, so 5 gives "5".
std::string ArgTraits<std::string>::from(const Json& j, RefResolver*) {
    if (j.is_string()) return j.get<std::string>();
    if (j.is_null()) return "";
    return j.dump();
}

GameObject* ArgTraits<GameObject*>::from(const Json& j, RefResolver* r) {
    if (j.is_null()) return nullptr;
    if (!j.is_string()) throw FieldError("expected an object path, got " + jsonKind(j));
    // Without a resolver no path can be found, so any string ends in the error below; only null
    // means no object on purpose.
    GameObject* o = r ? r->object(j.get<std::string>()) : nullptr;
    if (!o) throw FieldError("no object at '" + j.get<std::string>() + "'");
    return o;
}

// ---- field values ----------------------------------------------------------

void FieldTraits<int>::load(int& v, const Json& j, RefResolver&) { v = intOf(j); }
void FieldTraits<int>::save(const int& v, Json& out) { out = v; }

void FieldTraits<float>::load(float& v, const Json& j, RefResolver&) { v = floatOf(j); }
void FieldTraits<float>::save(const float& v, Json& out) { out = v; }

void FieldTraits<bool>::load(bool& v, const Json& j, RefResolver&) {
    if (!j.is_boolean()) throw FieldError("expected true or false, got " + jsonKind(j));
    v = j.get<bool>();
}
void FieldTraits<bool>::save(const bool& v, Json& out) { out = v; }

void FieldTraits<std::string>::load(std::string& v, const Json& j, RefResolver&) {
    if (!j.is_string()) throw FieldError("expected a string, got " + jsonKind(j));
    v = j.get<std::string>();
}
void FieldTraits<std::string>::save(const std::string& v, Json& out) { out = v; }

template <int N>
void VecTraits<N>::load(V& v, const Json& j) {
    static const char* keys[] = {"x", "y", "z", "w"};
    // An array must have exactly N entries. One of another length is not an object either, so it
    // falls to the error at the end.
    if (j.is_array() && j.size() == N) {
        for (int i = 0; i < N; ++i) {
            if (!j[i].is_number()) throw FieldError("expected numbers in the vector");
            v[i] = floatOf(j[i]);
        }
        return;
    }
    if (j.is_object()) {
        // Every component must be present, as none has a default; keys beyond the first N are
        // ignored.
        for (int i = 0; i < N; ++i) {
            auto it = j.find(keys[i]);
            if (it == j.end() || !it->is_number())
                throw FieldError(std::string("expected a number for ") + keys[i]);
            v[i] = floatOf(*it);
        }
        return;
    }
    throw FieldError("expected an array of " + std::to_string(N) + " numbers, got " + jsonKind(j));
}

// Writes the object form, which load() reads back.
template <int N>
void VecTraits<N>::save(const V& v, Json& out) {
    static const char* keys[] = {"x", "y", "z", "w"};
    out = Json::object();
    for (int i = 0; i < N; ++i) out[keys[i]] = v[i];
}

// The template bodies are in this source file, so other files can link only to the sizes
// instantiated here. Four is the limit set by the key tables.
template struct VecTraits<2>;
template struct VecTraits<3>;
template struct VecTraits<4>;

void FieldTraits<glm::vec2>::load(glm::vec2& v, const Json& j, RefResolver&) {
    VecTraits<2>::load(v, j);
}
void FieldTraits<glm::vec2>::save(const glm::vec2& v, Json& out) { VecTraits<2>::save(v, out); }
void FieldTraits<glm::vec3>::load(glm::vec3& v, const Json& j, RefResolver&) {
    VecTraits<3>::load(v, j);
}
void FieldTraits<glm::vec3>::save(const glm::vec3& v, Json& out) { VecTraits<3>::save(v, out); }
void FieldTraits<glm::vec4>::load(glm::vec4& v, const Json& j, RefResolver&) {
    VecTraits<4>::load(v, j);
}
void FieldTraits<glm::vec4>::save(const glm::vec4& v, Json& out) { VecTraits<4>::save(v, out); }

void FieldTraits<Prefab>::load(Prefab& v, const Json& j, RefResolver& r) {
    if (j.is_null()) {
        v.name.clear();
        return;
    }
    if (!j.is_string()) throw FieldError("expected a template name, got " + jsonKind(j));
    std::string n = j.get<std::string>();
    // Checked before v is touched, so an unknown template leaves the old name in place.
    if (!r.hasTemplate(n)) throw FieldError("no template named '" + n + "'");
    v.name = n;
}
void FieldTraits<Prefab>::save(const Prefab& v, Json& out) {
    // An empty name is saved as null, which load() turns back into an empty name.
    out = v.name.empty() ? Json(nullptr) : Json(v.name);
}

// Null is a valid way to leave a reference unset, but a path that leads nowhere is an error.
GameObject* loadObjectRef(const Json& j, RefResolver& r) {
    if (j.is_null()) return nullptr;
    if (!j.is_string()) throw FieldError("expected an object path, got " + jsonKind(j));
    const std::string path = j.get<std::string>();
    GameObject* o = r.object(path);
    if (!o) throw FieldError("no object at '" + path + "'");
    return o;
}

void saveObjectRef(const GameObject* o, Json& out) {
    out = o ? Json(objectPath(o)) : Json(nullptr);
}

// `path` must hold a string. A type that is not registered is called "component" in the message.
void throwNoComponent(const Json& path, const std::type_info& t) {
    throw FieldError("object '" + path.get<std::string>() + "' has no " + registeredName(t));
}

void loadArray(const Json& j, const std::function<void(size_t)>& resize,
               const std::function<void(size_t, const Json&)>& element) {
    if (!j.is_array()) throw FieldError("expected an array, got " + jsonKind(j));
    // The list gets its full length before any element is loaded, so element() can write straight
    // to its index.
    resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
        try {
            element(i, j[i]);
        } catch (const FieldError& e) {
            // Counts from 0, and nested arrays stack the prefixes, as in "element 1: element 0:
            // ...".
            throw FieldError("element " + std::to_string(i) + ": " + e.what());
        }
    }
}

void saveArray(Json& out, size_t n, const std::function<void(size_t, Json&)>& element) {
    out = Json::array();
    for (size_t i = 0; i < n; ++i) {
        // Fresh for each element, so one that writes nothing is stored as null and not as a copy
        // of its neighbour.
        Json e;
        element(i, e);
        out.push_back(std::move(e));
    }
}

// One overload for each arithmetic type listed, since a long with only int and double to choose
// from would be ambiguous.
void resultToJson(Json& out, int v) { out = v; }
void resultToJson(Json& out, unsigned v) { out = v; }
void resultToJson(Json& out, long v) { out = v; }
void resultToJson(Json& out, unsigned long v) { out = v; }
void resultToJson(Json& out, long long v) { out = v; }
void resultToJson(Json& out, unsigned long long v) { out = v; }
void resultToJson(Json& out, float v) { out = v; }
void resultToJson(Json& out, double v) { out = v; }
void resultToJson(Json& out, bool v) { out = v; }
// Without this overload a C string would pick bool, because a pointer converts to bool more
// readily than to std::string.
void resultToJson(Json& out, const char* v) { out = v; }
void resultToJson(Json& out, const std::string& v) { out = v; }
void resultToJson(Json& out, const Json& v) { out = v; }

}  // namespace ct
