#pragma once
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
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
    // Null means that nothing was found; the reference loaders below turn that into a FieldError
    // naming the path.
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
    std::function<void(Component&, const Json&, RefResolver&)> load;
    std::function<void(const Component&, Json&)> save;
    // Reference fields only: element `index` (-1 for a single reference).
    // Returns false when the field holds no such element.
    std::function<bool(Component&, int, Target&)> deref;
    std::function<void(Component&, const RefLabel&)> label;

    void set(Component& c, const Json& j, RefResolver& r) const { load(c, j, r); }
    Json get(const Component& c) const;
};

enum class ArgKind { None, Int, Float, Bool, String, Object };
const char* argKindName(ArgKind k);

struct MethodInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    // `resolver` turns an object argument's path into an object.
    std::function<void(Component&, const Json&, RefResolver*, Json& result)> invoke;

    Json call(Component& c, const Json& value, RefResolver* resolver) const;
};

struct TypeInfo {
    std::string name;
    // std::type_index has no default constructor, so void serves as the value until the registry
    // sets the real type.
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    // Starts at kAll so that a table whose hooks were not worked out misses no callback;
    // TypeRegistry::add narrows it to the exact set.
    unsigned hooks = hook::kAll;  // the callbacks the type overrides
    // Per type slot (see componentAs): -1 not yet known, 0 no, 1 this type is one.
    mutable std::vector<signed char> isA;

    const FieldInfo* field(const std::string& n) const;
    const MethodInfo* method(const std::string& n) const;
    // Tells every reference field of `c` which class and field holds it.
    void labelRefs(Component& c) const;

    // Name to position in `fields` and `methods`. Positions stay right when the vectors grow,
    // where pointers to the elements would dangle.
    std::unordered_map<std::string, size_t> fieldIndex, methodIndex;
};

// ---- value conversions ---------------------------------------------------
// Only declarations here: this header reaches every script, and the full JSON
// library would triple what each of them compiles. The bodies live in
// Reflection*.cpp; code that builds or reads Json values includes
// "platform/core/Json.h".

std::string jsonKind(const Json& j);
std::string objectPath(const GameObject* o);
const std::string& registeredName(const std::type_info& t);

template <class T, class = void>
struct FieldTraits;

// Each FieldTraits<T> has name(), load(T&, const Json&, RefResolver&) which
// throws FieldError on a value that does not fit, and save(const T&, Json&).
// T is a type, which cannot take the parentheses the check asks for.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define CT_FIELD_TRAITS(T, label)                              \
    template <>                                                \
    struct FieldTraits<T> {                                    \
        static const char* name() { return label; }            \
        static void load(T& v, const Json& j, RefResolver& r); \
        static void save(const T& v, Json& out);               \
    }
// NOLINTEND(bugprone-macro-parentheses)
CT_FIELD_TRAITS(int, "int");
CT_FIELD_TRAITS(float, "float");
CT_FIELD_TRAITS(bool, "bool");
CT_FIELD_TRAITS(std::string, "string");
CT_FIELD_TRAITS(glm::vec2, "vec2");
CT_FIELD_TRAITS(glm::vec3, "vec3");
CT_FIELD_TRAITS(glm::vec4, "vec4");
CT_FIELD_TRAITS(Prefab, "template");
#undef CT_FIELD_TRAITS

template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static const char* name() { return "enum"; }
    static void load(E& v, const Json& j, RefResolver& r) {
        int i = 0;
        FieldTraits<int>::load(i, j, r);
        v = static_cast<E>(i);
    }
    static void save(const E& v, Json& out) { FieldTraits<int>::save(static_cast<int>(v), out); }
};

// Vectors as [x, y, ...] or {"x": .., "y": ..}; saved as the object form.
template <int N>
struct VecTraits {
    using V = glm::vec<N, float, glm::defaultp>;
    static void load(V& v, const Json& j);
    static void save(const V& v, Json& out);
};

// A reference field's path: null for an empty reference (out stays null),
// else the object at the path. Throws FieldError when it is neither.
GameObject* loadObjectRef(const Json& j, RefResolver& r);
void saveObjectRef(const GameObject* o, Json& out);
[[noreturn]] void throwNoComponent(const Json& path, const std::type_info& t);

template <>
struct FieldTraits<Ref<GameObject>> {
    static const char* name() { return "object"; }
    static void load(Ref<GameObject>& v, const Json& j, RefResolver& r) {
        v.reset(loadObjectRef(j, r));
    }
    static void save(const Ref<GameObject>& v, Json& out) { saveObjectRef(v.get(), out); }
    static bool deref(Ref<GameObject>& v, Target& t) {
        t.object = v.get();
        return true;
    }
};

template <class C>
struct FieldTraits<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    static const char* name() { return "component"; }
    static void load(Ref<C>& v, const Json& j, RefResolver& r) {
        GameObject* o = loadObjectRef(j, r);
        if (!o) {
            v.reset(nullptr);
            return;
        }
        C* c = o->getComponent<C>();
        if (!c) throwNoComponent(j, typeid(C));
        v.reset(c);
    }
    static void save(const Ref<C>& v, Json& out) {
        saveObjectRef(v.get() ? &v.get()->gameObject() : nullptr, out);
    }
    static bool deref(Ref<C>& v, Target& t) {
        t.component = v.get();
        t.object = t.component ? &t.component->gameObject() : nullptr;
        return true;
    }
};

// Arrays: `resize` is told the element count, `element` loads one element
// (its errors are prefixed with the index); `out` becomes an array of what
// `element` saves.
void loadArray(const Json& j, const std::function<void(size_t)>& resize,
               const std::function<void(size_t, const Json&)>& element);
void saveArray(Json& out, size_t n, const std::function<void(size_t, Json&)>& element);

template <class E>
struct FieldTraits<std::vector<E>> {
    static const char* name() { return "array"; }
    static void load(std::vector<E>& v, const Json& j, RefResolver& r) {
        std::vector<E> out;
        loadArray(
            j, [&](size_t n) { out.resize(n); },
            [&](size_t i, const Json& e) { FieldTraits<E>::load(out[i], e, r); });
        v = std::move(out);
    }
    static void save(const std::vector<E>& v, Json& out) {
        saveArray(out, v.size(), [&](size_t i, Json& e) { FieldTraits<E>::save(v[i], e); });
    }
};

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};

// ---- method arguments ----------------------------------------------------

template <class A>
struct ArgTraits;
// As with FieldTraits, an argument type that has no specialization here fails to compile when the
// method is registered.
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

// A method's result as the console shows it; enums as their number. Any
// other result type is refused at compile time.
void resultToJson(Json& out, int v);
void resultToJson(Json& out, unsigned v);
void resultToJson(Json& out, long v);
void resultToJson(Json& out, unsigned long v);
void resultToJson(Json& out, long long v);
void resultToJson(Json& out, unsigned long long v);
void resultToJson(Json& out, float v);
void resultToJson(Json& out, double v);
void resultToJson(Json& out, bool v);
void resultToJson(Json& out, const char* v);
void resultToJson(Json& out, const std::string& v);
void resultToJson(Json& out, const Json& v);
template <class R>
void resultToJson(Json& out, const R& v) = delete;

template <class R>
void storeResult(Json& out, R&& r) {
    if constexpr (std::is_enum_v<std::decay_t<R>>)
        resultToJson(out, static_cast<int>(r));
    else
        resultToJson(out, std::forward<R>(r));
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
        f.load = [member](Component& c, const Json& j, RefResolver& r) {
            FieldTraits<F>::load(static_cast<T&>(c).*member, j, r);
        };
        f.save = [member](const Component& c, Json& out) {
            FieldTraits<F>::save(static_cast<const T&>(c).*member, out);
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
        f.load = [getter, setter](Component& c, const Json& j, RefResolver& r) {
            T& t = static_cast<T&>(c);
            F v = (t.*getter)();
            FieldTraits<F>::load(v, j, r);
            (t.*setter)(v);
        };
        f.save = [getter](const Component& c, Json& out) {
            FieldTraits<F>::save((static_cast<const T&>(c).*getter)(), out);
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
        mi.invoke = [fn](Component& c, const Json&, RefResolver*, Json& out) {
            if constexpr (std::is_void_v<R>)
                fn(static_cast<T&>(c));
            else
                storeResult(out, fn(static_cast<T&>(c)));
        };
        addMethod(std::move(mi));
        return *this;
    }
    template <class R, class Arg, class F>
    TypeBuilder& oneArg(const char* name, F fn) {
        MethodInfo mi;
        mi.name = name;
        mi.arg = ArgTraits<Arg>::kind;
        mi.invoke = [fn](Component& c, const Json& j, RefResolver* r, Json& out) {
            Arg a = ArgTraits<Arg>::from(j, r);
            if constexpr (std::is_void_v<R>)
                fn(static_cast<T&>(c), a);
            else
                storeResult(out, fn(static_cast<T&>(c), a));
        };
        addMethod(std::move(mi));
        return *this;
    }

    // Holds the field added last to `range`: the value is checked before it is set.
    TypeBuilder& bound(FieldRange range) {
        auto& load = info_.fields.back().load;
        load = [inner = std::move(load), range](Component& c, const Json& j, RefResolver& r) {
            range.check(j);
            inner(c, j, r);
        };
        return *this;
    }

    // The size before the push is the position the new entry will take: the first field gets 0,
    // the third 2. The name is also read here, before the move empties it.
    void add(FieldInfo f) {
        info_.fieldIndex[f.name] = info_.fields.size();
        info_.fields.push_back(std::move(f));
    }
    void addMethod(MethodInfo m) {
        info_.methodIndex[m.name] = info_.methods.size();
        info_.methods.push_back(std::move(m));
    }
    // Refers to a table owned by the caller, and is needed only while reflect runs.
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
        // Keyed by C++ type, not by name: adding the same type under another name returns the
        // first table, and the new name is not registered.
        if (auto it = byType_.find(typeid(T)); it != byType_.end()) return *it->second;
        auto info = std::make_unique<TypeInfo>();
        info->name = name;
        info->type = typeid(T);
        info->create = [] { return std::unique_ptr<Component>(new T()); };
        info->hooks = hooksOf<T>();
        TypeBuilder<T> b(*info);
        // Runs before the maps are touched, so if reflect throws, the half-filled table is dropped
        // and the registry is unchanged.
        T::reflect(b);
        // Taken while `info` still owns the table; after the move below it is null.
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
    // Each table has its own heap allocation, so the raw pointers in both maps and the references
    // returned by add stay valid as this vector grows.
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
Json callReflected(Component& c, const std::string& method, const Json& arg);
Json callReflected(Component& c, const std::string& method);  // no argument

}  // namespace ct
