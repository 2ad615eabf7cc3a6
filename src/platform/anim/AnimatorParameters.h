#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Json.h"
#include "platform/core/Reflection.h"

namespace ct {

// One named value of an animation controller.
struct AnimatorParameter {
    enum class Kind { Bool, Int, Float, Trigger };
    Kind kind = Kind::Bool;
    bool b = false;  // bool value, or whether a trigger is set
    int i = 0;
    float f = 0.0f;

    Json toJson() const;
    static const char* kindName(Kind k);
};

// The parameters a scene declares: {"isDead": false, "AttackID": 0, "Speed": 0.0, "jump":
// "trigger"}. Names are only ever added one by one or replaced with the whole table.
struct AnimatorParameters {
    std::map<std::string, AnimatorParameter> values;

    // Where a reader found a name, so that it looks the name up once and not
    // every frame: asked again only when the table is replaced or grows.
    struct Slot {
        std::uint64_t table = 0;
        std::size_t count = 0;
        AnimatorParameter* found = nullptr;
    };
    AnimatorParameter* resolve(const std::string& name, Slot& slot);
    const AnimatorParameter* resolve(const std::string& name, Slot& slot) const;

    AnimatorParameters() = default;
    AnimatorParameters(const AnimatorParameters& o) : values(o.values) {}
    AnimatorParameters(AnimatorParameters&& o) noexcept : values(std::move(o.values)) {
        o.table_ = fresh();
    }
    AnimatorParameters& operator=(const AnimatorParameters& o);
    AnimatorParameters& operator=(AnimatorParameters&& o) noexcept;

private:
    // Unique among all tables ever made, so a slot filled from one table never
    // passes for another one at the same address.
    static std::uint64_t fresh();
    std::uint64_t table_ = fresh();
};

// One state of the controller: the clip that plays while its conditions hold.
// {"clip": "Die", "when": {"isDead": true, "Speed": [">", 0.1]}, "speed": 1}
struct AnimatorStateRule {
    struct Condition {
        enum class Op { Eq, Ne, Gt, Lt, Ge, Le };
        std::string param;
        Op op = Op::Eq;
        Json value;
        // The parameter tested, as the controller last found it.
        mutable AnimatorParameters::Slot slot;
    };
    std::string clip;
    float speed = 1.0f;
    std::vector<Condition> when;

    static AnimatorStateRule fromJson(const Json& j);
    Json toJson() const;
};

template <>
struct FieldTraits<AnimatorParameters> {
    static const char* name() { return "parameters"; }
    static void load(AnimatorParameters& v, const Json& j, RefResolver&);
    static void save(const AnimatorParameters& v, Json& out);
};

template <>
struct FieldTraits<AnimatorStateRule> {
    static const char* name() { return "state"; }
    static void load(AnimatorStateRule& v, const Json& j, RefResolver&) {
        v = AnimatorStateRule::fromJson(j);
    }
    static void save(const AnimatorStateRule& v, Json& out);
};

}  // namespace ct
