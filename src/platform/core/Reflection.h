#pragma once
#include <climits>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/NumberRange.h"
#include "platform/core/Ref.h"

namespace ct {

using Json = nlohmann::json;

// A stored object that can be copied into the scene: the name of a template.
struct Prefab {
    std::string name;
    explicit operator bool() const { return !name.empty(); }
};

// A value that does not fit a field or an argument; the message says why.
class FieldError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Turns reference paths into objects while a scene is built or the console runs.
class RefResolver {
public:
    virtual ~RefResolver() = default;
    virtual GameObject* object(const std::string& path) = 0;
    virtual bool hasTemplate(const std::string& name) = 0;
};

// What a reference field points at, for the console's address walk.
struct Target {
    GameObject* object = nullptr;
    Component* component = nullptr;
};

struct FieldInfo {
    std::string name;
    std::string typeName;
    std::function<void(Component&, const Json&, RefResolver&)> set;
    std::function<Json(const Component&)> get;
    // Reference fields only: element `index` (-1 for a single reference).
    // Returns false when the field holds no such element.
    std::function<bool(Component&, int, Target&)> deref;
    std::function<void(Component&, const RefLabel&)> label;
};

enum class ArgKind { None, Int, Float, Bool, String, Object };
const char* argKindName(ArgKind k);

struct MethodInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    // `resolver` turns an object argument's path into an object.
    std::function<Json(Component&, const Json&, RefResolver*)> call;
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    unsigned hooks = hook::kAll;  // the callbacks the type overrides
    // Per type slot (see componentAs): -1 not yet known, 0 no, 1 this type is one.
    mutable std::vector<signed char> isA;

    const FieldInfo* field(const std::string& n) const;
    const MethodInfo* method(const std::string& n) const;
    // Tells every reference field of `c` which class and field holds it.
    void labelRefs(Component& c) const;

    std::unordered_map<std::string, size_t> fieldIndex, methodIndex;
};

// ---- value conversions ---------------------------------------------------

std::string jsonKind(const Json& j);
std::string objectPath(const GameObject* o);
const std::string& registeredName(const std::type_info& t);

template <class T, class = void>
struct FieldTraits;

template <>
struct FieldTraits<int> {
    static const char* name() { return "int"; }
    static void load(int& v, const Json& j, RefResolver&) { v = intOf(j); }
    static Json save(const int& v) { return v; }
};

template <>
struct FieldTraits<float> {
    static const char* name() { return "float"; }
    static void load(float& v, const Json& j, RefResolver&) { v = floatOf(j); }
    static Json save(const float& v) { return v; }
};

template <>
struct FieldTraits<bool> {
    static const char* name() { return "bool"; }
    static void load(bool& v, const Json& j, RefResolver&) {
        if (!j.is_boolean()) throw FieldError("expected true or false, got " + jsonKind(j));
        v = j.get<bool>();
    }
    static Json save(const bool& v) { return v; }
};

template <>
struct FieldTraits<std::string> {
    static const char* name() { return "string"; }
    static void load(std::string& v, const Json& j, RefResolver&) {
        if (!j.is_string()) throw FieldError("expected a string, got " + jsonKind(j));
        v = j.get<std::string>();
    }
    static Json save(const std::string& v) { return v; }
};

template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static const char* name() { return "enum"; }
    static void load(E& v, const Json& j, RefResolver& r) {
        int i = 0;
        FieldTraits<int>::load(i, j, r);
        v = static_cast<E>(i);
    }
    static Json save(const E& v) { return static_cast<int>(v); }
};

template <int N>
struct VecTraits {
    using V = glm::vec<N, float, glm::defaultp>;
    static void load(V& v, const Json& j) {
        static const char* keys[] = {"x", "y", "z", "w"};
        if (j.is_array() && j.size() == N) {
            for (int i = 0; i < N; ++i) {
                if (!j[i].is_number()) throw FieldError("expected numbers in the vector");
                v[i] = floatOf(j[i]);
            }
            return;
        }
        if (j.is_object()) {
            for (int i = 0; i < N; ++i) {
                auto it = j.find(keys[i]);
                if (it == j.end() || !it->is_number())
                    throw FieldError(std::string("expected a number for ") + keys[i]);
                v[i] = floatOf(*it);
            }
            return;
        }
        throw FieldError("expected an array of " + std::to_string(N) + " numbers, got " +
                         jsonKind(j));
    }
    static Json save(const V& v) {
        static const char* keys[] = {"x", "y", "z", "w"};
        Json o = Json::object();
        for (int i = 0; i < N; ++i) o[keys[i]] = v[i];
        return o;
    }
};

template <>
struct FieldTraits<glm::vec2> {
    static const char* name() { return "vec2"; }
    static void load(glm::vec2& v, const Json& j, RefResolver&) { VecTraits<2>::load(v, j); }
    static Json save(const glm::vec2& v) { return VecTraits<2>::save(v); }
};
template <>
struct FieldTraits<glm::vec3> {
    static const char* name() { return "vec3"; }
    static void load(glm::vec3& v, const Json& j, RefResolver&) { VecTraits<3>::load(v, j); }
    static Json save(const glm::vec3& v) { return VecTraits<3>::save(v); }
};
template <>
struct FieldTraits<glm::vec4> {
    static const char* name() { return "vec4"; }
    static void load(glm::vec4& v, const Json& j, RefResolver&) { VecTraits<4>::load(v, j); }
    static Json save(const glm::vec4& v) { return VecTraits<4>::save(v); }
};

template <>
struct FieldTraits<Prefab> {
    static const char* name() { return "template"; }
    static void load(Prefab& v, const Json& j, RefResolver& r) {
        if (j.is_null()) {
            v.name.clear();
            return;
        }
        if (!j.is_string()) throw FieldError("expected a template name, got " + jsonKind(j));
        std::string n = j.get<std::string>();
        if (!r.hasTemplate(n)) throw FieldError("no template named '" + n + "'");
        v.name = n;
    }
    static Json save(const Prefab& v) { return v.name.empty() ? Json(nullptr) : Json(v.name); }
};

template <>
struct FieldTraits<Ref<GameObject>> {
    static const char* name() { return "object"; }
    static void load(Ref<GameObject>& v, const Json& j, RefResolver& r) {
        if (j.is_null()) {
            v.reset(nullptr);
            return;
        }
        if (!j.is_string()) throw FieldError("expected an object path, got " + jsonKind(j));
        GameObject* o = r.object(j.get<std::string>());
        if (!o) throw FieldError("no object at '" + j.get<std::string>() + "'");
        v.reset(o);
    }
    static Json save(const Ref<GameObject>& v) {
        return v.get() ? Json(objectPath(v.get())) : Json(nullptr);
    }
    static bool deref(Ref<GameObject>& v, Target& t) {
        t.object = v.get();
        return true;
    }
};

template <class C>
struct FieldTraits<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    static const char* name() { return "component"; }
    static void load(Ref<C>& v, const Json& j, RefResolver& r) {
        if (j.is_null()) {
            v.reset(nullptr);
            return;
        }
        if (!j.is_string()) throw FieldError("expected an object path, got " + jsonKind(j));
        const std::string path = j.get<std::string>();
        GameObject* o = r.object(path);
        if (!o) throw FieldError("no object at '" + path + "'");
        C* c = o->getComponent<C>();
        if (!c) throw FieldError("object '" + path + "' has no " + registeredName(typeid(C)));
        v.reset(c);
    }
    static Json save(const Ref<C>& v) {
        return v.get() ? Json(objectPath(&v.get()->gameObject())) : Json(nullptr);
    }
    static bool deref(Ref<C>& v, Target& t) {
        t.component = v.get();
        t.object = t.component ? &t.component->gameObject() : nullptr;
        return true;
    }
};

template <class E>
struct FieldTraits<std::vector<E>> {
    static const char* name() { return "array"; }
    static void load(std::vector<E>& v, const Json& j, RefResolver& r) {
        if (!j.is_array()) throw FieldError("expected an array, got " + jsonKind(j));
        std::vector<E> out(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            try {
                FieldTraits<E>::load(out[i], j[i], r);
            } catch (const FieldError& e) {
                throw FieldError("element " + std::to_string(i) + ": " + e.what());
            }
        }
        v = std::move(out);
    }
    static Json save(const std::vector<E>& v) {
        Json a = Json::array();
        for (auto& e : v) a.push_back(FieldTraits<E>::save(e));
        return a;
    }
};

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};

// ---- method arguments ----------------------------------------------------

template <class A>
struct ArgTraits;
template <>
struct ArgTraits<int> {
    static constexpr ArgKind kind = ArgKind::Int;
    static int from(const Json& j, RefResolver* r);
};
template <>
struct ArgTraits<float> {
    static constexpr ArgKind kind = ArgKind::Float;
    static float from(const Json& j, RefResolver* r);
};
template <>
struct ArgTraits<bool> {
    static constexpr ArgKind kind = ArgKind::Bool;
    static bool from(const Json& j, RefResolver* r);
};
template <>
struct ArgTraits<std::string> {
    static constexpr ArgKind kind = ArgKind::String;
    static std::string from(const Json& j, RefResolver* r);
};
template <>
struct ArgTraits<GameObject*> {
    static constexpr ArgKind kind = ArgKind::Object;
    static GameObject* from(const Json& j, RefResolver* r);
};

template <class R>
Json resultToJson(R&& r) {
    if constexpr (std::is_enum_v<std::decay_t<R>>)
        return static_cast<int>(r);
    else
        return Json(std::forward<R>(r));
}

// ---- the table -----------------------------------------------------------

// Each script type fills one of these in its static `reflect` function.
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class F>
    TypeBuilder& field(const char* name, F T::*member) {
        FieldInfo f;
        f.name = name;
        f.typeName = FieldTraits<F>::name();
        f.set = [member](Component& c, const Json& j, RefResolver& r) {
            FieldTraits<F>::load(static_cast<T&>(c).*member, j, r);
        };
        f.get = [member](const Component& c) {
            return FieldTraits<F>::save(static_cast<const T&>(c).*member);
        };
        if constexpr (IsRef<F>::value) {
            f.deref = [member](Component& c, int index, Target& t) {
                if (index >= 0) return false;
                return FieldTraits<F>::deref(static_cast<T&>(c).*member, t);
            };
            f.label = [member](Component& c, const RefLabel& l) {
                (static_cast<T&>(c).*member).setLabel(l);
            };
        } else if constexpr (IsVectorOfRef<F>::value) {
            f.deref = [member](Component& c, int index, Target& t) {
                auto& v = static_cast<T&>(c).*member;
                if (index < 0 || static_cast<size_t>(index) >= v.size()) return false;
                return FieldTraits<typename F::value_type>::deref(v[index], t);
            };
            f.label = [member](Component& c, const RefLabel& l) {
                auto& v = static_cast<T&>(c).*member;
                for (size_t i = 0; i < v.size(); ++i) {
                    RefLabel li = l;
                    li.index = static_cast<int>(i);
                    v[i].setLabel(li);
                }
            };
        }
        add(std::move(f));
        return *this;
    }

    // A number (or vector) field whose meaning allows only `range`.
    template <class F>
    TypeBuilder& field(const char* name, F T::*member, FieldRange range) {
        field(name, member);
        return bound(range);
    }

    // A field read and written through the type's accessors, for a setting
    // whose change the type must notice.
    template <class F>
    TypeBuilder& property(const char* name, F (T::*getter)() const, void (T::*setter)(F)) {
        FieldInfo f;
        f.name = name;
        f.typeName = FieldTraits<F>::name();
        f.set = [getter, setter](Component& c, const Json& j, RefResolver& r) {
            T& t = static_cast<T&>(c);
            F v = (t.*getter)();
            FieldTraits<F>::load(v, j, r);
            (t.*setter)(v);
        };
        f.get = [getter](const Component& c) {
            return FieldTraits<F>::save((static_cast<const T&>(c).*getter)());
        };
        add(std::move(f));
        return *this;
    }
    template <class F>
    TypeBuilder& property(const char* name, F (T::*getter)() const, void (T::*setter)(F),
                          FieldRange range) {
        property(name, getter, setter);
        return bound(range);
    }

    template <class R>
    TypeBuilder& method(const char* name, R (T::*m)()) {
        return noArg<R>(name, [m](T& t) -> R { return (t.*m)(); });
    }
    template <class R>
    TypeBuilder& method(const char* name, R (T::*m)() const) {
        return noArg<R>(name, [m](T& t) -> R { return (t.*m)(); });
    }
    template <class R, class A>
    TypeBuilder& method(const char* name, R (T::*m)(A)) {
        return oneArg<R, std::decay_t<A>>(name,
                                          [m](T& t, std::decay_t<A> a) -> R { return (t.*m)(a); });
    }
    template <class R, class A>
    TypeBuilder& method(const char* name, R (T::*m)(A) const) {
        return oneArg<R, std::decay_t<A>>(name,
                                          [m](T& t, std::decay_t<A> a) -> R { return (t.*m)(a); });
    }

private:
    template <class F>
    struct IsVectorOfRef : std::false_type {};
    template <class E>
    struct IsVectorOfRef<std::vector<Ref<E>>> : std::true_type {};

    template <class R, class F>
    TypeBuilder& noArg(const char* name, F fn) {
        MethodInfo mi;
        mi.name = name;
        mi.arg = ArgKind::None;
        mi.call = [fn](Component& c, const Json&, RefResolver*) -> Json {
            if constexpr (std::is_void_v<R>) {
                fn(static_cast<T&>(c));
                return nullptr;
            } else {
                return resultToJson(fn(static_cast<T&>(c)));
            }
        };
        addMethod(std::move(mi));
        return *this;
    }
    template <class R, class Arg, class F>
    TypeBuilder& oneArg(const char* name, F fn) {
        MethodInfo mi;
        mi.name = name;
        mi.arg = ArgTraits<Arg>::kind;
        mi.call = [fn](Component& c, const Json& j, RefResolver* r) -> Json {
            Arg a = ArgTraits<Arg>::from(j, r);
            if constexpr (std::is_void_v<R>) {
                fn(static_cast<T&>(c), a);
                return nullptr;
            } else {
                return resultToJson(fn(static_cast<T&>(c), a));
            }
        };
        addMethod(std::move(mi));
        return *this;
    }

    // Holds the field added last to `range`: the value is checked before it is set.
    TypeBuilder& bound(FieldRange range) {
        auto& set = info_.fields.back().set;
        set = [inner = std::move(set), range](Component& c, const Json& j, RefResolver& r) {
            range.check(j);
            inner(c, j, r);
        };
        return *this;
    }

    void add(FieldInfo f) {
        info_.fieldIndex[f.name] = info_.fields.size();
        info_.fields.push_back(std::move(f));
    }
    void addMethod(MethodInfo m) {
        info_.methodIndex[m.name] = info_.methods.size();
        info_.methods.push_back(std::move(m));
    }
    TypeInfo& info_;
};

// Which of the frame callbacks T overrides: taking the member's address names
// the class that declares it, so an inherited one still reads as Component's.
template <class T>
constexpr unsigned hooksOf() {
#define CT_HOOK(fn, bit) (std::is_same_v<decltype(&T::fn), decltype(&Component::fn)> ? 0u : (bit))
    return CT_HOOK(start, hook::kStart) | CT_HOOK(update, hook::kUpdate) |
           CT_HOOK(fixedUpdate, hook::kFixedUpdate) | CT_HOOK(lateUpdate, hook::kLateUpdate) |
           CT_HOOK(onTriggerEnter, hook::kTriggerEnter) |
           CT_HOOK(onTriggerStay, hook::kTriggerStay) | CT_HOOK(onTriggerExit, hook::kTriggerExit) |
           CT_HOOK(onCollisionEnter, hook::kCollisions) |
           CT_HOOK(onCollisionStay, hook::kCollisions) | CT_HOOK(onJointBreak, hook::kJointBreak);
#undef CT_HOOK
}

// Every component type the scene files and the console may name.
class TypeRegistry {
public:
    // Registers T under `name` with its reflection table; T::reflect fills it.
    // A second call for the same type does nothing.
    template <class T>
    TypeInfo& add(const std::string& name) {
        if (auto it = byType_.find(typeid(T)); it != byType_.end()) return *it->second;
        auto info = std::make_unique<TypeInfo>();
        info->name = name;
        info->type = typeid(T);
        info->create = [] { return std::unique_ptr<Component>(new T()); };
        info->hooks = hooksOf<T>();
        TypeBuilder<T> b(*info);
        T::reflect(b);
        TypeInfo& ref = *info;
        byName_[name] = info.get();
        byType_[typeid(T)] = info.get();
        owned_.push_back(std::move(info));
        return ref;
    }
    const TypeInfo* find(const std::string& name) const;
    const TypeInfo* find(std::type_index t) const;
    std::vector<std::string> names() const;

private:
    std::vector<std::unique_ptr<TypeInfo>> owned_;
    std::map<std::string, TypeInfo*> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
};

// The one registry of the process; types are added by each module's register function.
TypeRegistry& types();

// Writes a plain (not reference) field of a component by its reflected name,
// for a script that reaches a component of a type it may not include.
// Throws FieldError naming the type and field when there is no such field or
// the value does not fit.
void setReflectedField(Component& c, const std::string& field, const Json& value);
// Calls a reflected method by name, the same way: throws FieldError naming the
// type and method when there is no such method or the argument does not fit.
Json callReflected(Component& c, const std::string& method, const Json& arg = nullptr);

}  // namespace ct
