#pragma once
#include <map>
#include <string>
#include <vector>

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

// The parameters a scene declares: {"isDead": false, "AttackID": 0, "Speed": 0.0, "jump": "trigger"}.
struct AnimatorParameters {
    std::map<std::string, AnimatorParameter> values;
};

// One state of the controller: the clip that plays while its conditions hold.
// {"clip": "Die", "when": {"isDead": true, "Speed": [">", 0.1]}, "speed": 1}
struct AnimatorStateRule {
    struct Condition {
        enum class Op { Eq, Ne, Gt, Lt, Ge, Le };
        std::string param;
        Op op = Op::Eq;
        Json value;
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
    static Json save(const AnimatorParameters& v);
};

template <>
struct FieldTraits<AnimatorStateRule> {
    static const char* name() { return "state"; }
    static void load(AnimatorStateRule& v, const Json& j, RefResolver&) { v = AnimatorStateRule::fromJson(j); }
    static Json save(const AnimatorStateRule& v) { return v.toJson(); }
};

}  // namespace ct
