/*
 * Holds the parameter table and state rules of a controller, and converts both from and to JSON.
 * Readers keep a Slot per name, which resolve fills and reuses until the table's stamp or size
 * changes; assignment therefore has to issue new stamps. Loading builds a complete table or rule
 * first and throws FieldError on a bad entry, so the target is not left half filled.
 */
#include "platform/anim/AnimatorParameters.h"
#include "platform/core/Json.h"

namespace ct {

namespace {

const char* opName(AnimatorStateRule::Condition::Op op) {
    using Op = AnimatorStateRule::Condition::Op;
    switch (op) {
        case Op::Eq:
            return "==";
        case Op::Ne:
            return "!=";
        case Op::Gt:
            return ">";
        case Op::Lt:
            return "<";
        case Op::Ge:
            return ">=";
        case Op::Le:
            return "<=";
    }
    return "==";
}

}  // namespace

const char* AnimatorParameter::kindName(Kind k) {
    switch (k) {
        case Kind::Bool:
            return "bool";
        case Kind::Int:
            return "int";
        case Kind::Float:
            return "float";
        case Kind::Trigger:
            return "trigger";
    }
    return "bool";
}

// Counts from 1, so the 0 in a default Slot matches no table and its first use does a lookup.
std::uint64_t AnimatorParameters::fresh() {
    static std::uint64_t next = 0;
    return ++next;
}

// The new stamp is needed even if the size stays equal: after replacing three parameters by three
// others, a count check alone would keep pointers to the old entries.
AnimatorParameters& AnimatorParameters::operator=(const AnimatorParameters& o) {
    values = o.values;
    table_ = fresh();
    return *this;
}

AnimatorParameters& AnimatorParameters::operator=(AnimatorParameters&& o) noexcept {
    values = std::move(o.values);
    table_ = fresh();
    // The source is stamped too, because its map nodes now belong to this table and slots filled
    // from it would otherwise still look valid there.
    o.table_ = fresh();
    return *this;
}

// Also remembers that a name is missing. A slot holding null with count 2 is looked up again once
// a setter adds a third parameter. Replacing a value in place needs no new lookup, as the node
// keeps its address. Erasing one name and adding another would go unnoticed, so names must not be
// removed singly.
AnimatorParameter* AnimatorParameters::resolve(const std::string& name, Slot& slot) {
    if (slot.table != table_ || slot.count != values.size()) {
        auto it = values.find(name);
        slot = Slot{table_, values.size(), it == values.end() ? nullptr : &it->second};
    }
    return slot.found;
}

const AnimatorParameter* AnimatorParameters::resolve(const std::string& name, Slot& slot) const {
    // The cast is sound because the other overload only reads the table and writes the caller's
    // slot; the result becomes const again on return.
    return const_cast<AnimatorParameters*>(this)->resolve(name, slot);
}

Json AnimatorParameter::toJson() const {
    switch (kind) {
        case Kind::Bool:
        case Kind::Trigger:
            return b;
        case Kind::Int:
            return i;
        case Kind::Float:
            return f;
    }
    return nullptr;
}

// The spelling of a number fixes the kind: "Speed": 0 declares an int, which setFloat then
// refuses, while 0.0 declares a float.
void FieldTraits<AnimatorParameters>::load(AnimatorParameters& v, const Json& j, RefResolver&) {
    if (!j.is_object())
        throw FieldError("expected an object of parameter names, got " + jsonKind(j));
    AnimatorParameters out;
    for (auto it = j.begin(); it != j.end(); ++it) {
        AnimatorParameter p;
        const Json& x = it.value();
        if (x.is_boolean()) {
            p.kind = AnimatorParameter::Kind::Bool;
            p.b = x.get<bool>();
        } else if (x.is_number_integer() || x.is_number_unsigned()) {
            p.kind = AnimatorParameter::Kind::Int;
            p.i = intOf(x);
        } else if (x.is_number_float()) {
            p.kind = AnimatorParameter::Kind::Float;
            p.f = floatOf(x);
        } else if (x == "trigger") {
            p.kind = AnimatorParameter::Kind::Trigger;
        } else {
            throw FieldError("parameter '" + it.key() +
                             "': expected true/false, an integer, a number or \"trigger\", got " +
                             jsonKind(x));
        }
        out.values[it.key()] = p;
    }
    v = std::move(out);
}

void FieldTraits<AnimatorParameters>::save(const AnimatorParameters& v, Json& out) {
    out = Json::object();
    // A trigger is saved as its declaration, not its state, so one that was set comes back unset.
    for (auto& [name, p] : v.values)
        out[name] = p.kind == AnimatorParameter::Kind::Trigger ? Json("trigger") : p.toJson();
}

void FieldTraits<AnimatorStateRule>::save(const AnimatorStateRule& v, Json& out) {
    out = v.toJson();
}

// Only "clip" is required. Without "speed" the rule keeps 1, and without "when" it has no
// conditions and so always holds.
AnimatorStateRule AnimatorStateRule::fromJson(const Json& j) {
    if (!j.is_object()) throw FieldError("a state must be an object, got " + jsonKind(j));
    AnimatorStateRule r;
    auto c = j.find("clip");
    if (c == j.end() || !c->is_string() || c->get<std::string>().empty())
        throw FieldError("a state needs a 'clip' name");
    r.clip = c->get<std::string>();
    if (auto s = j.find("speed"); s != j.end()) {
        if (!s->is_number()) throw FieldError("state '" + r.clip + "': 'speed' must be a number");
        r.speed = floatOf(*s);
    }
    if (auto w = j.find("when"); w != j.end()) {
        if (!w->is_object()) throw FieldError("state '" + r.clip + "': 'when' must be an object");
        // The parameter name is the JSON key, so a loaded rule has one condition per parameter; a
        // range such as 1 to 5 on one name can't be written.
        for (auto it = w->begin(); it != w->end(); ++it) {
            Condition cond;
            cond.param = it.key();
            const Json& x = it.value();
            if (x.is_array()) {
                // The operator form takes numbers only; a boolean has to be given bare, which
                // means "==".
                if (x.size() != 2 || !x[0].is_string() || !x[1].is_number())
                    throw FieldError("state '" + r.clip + "', condition '" + cond.param +
                                     "': expected [operator, number]");
                const std::string op = x[0].get<std::string>();
                using Op = Condition::Op;
                if (op == "==")
                    cond.op = Op::Eq;
                else if (op == "!=")
                    cond.op = Op::Ne;
                else if (op == ">")
                    cond.op = Op::Gt;
                else if (op == "<")
                    cond.op = Op::Lt;
                else if (op == ">=")
                    cond.op = Op::Ge;
                else if (op == "<=")
                    cond.op = Op::Le;
                else
                    throw FieldError("state '" + r.clip + "', condition '" + cond.param +
                                     "': unknown operator '" + op + "'");
                cond.value = x[1];
            } else if (x.is_boolean() || x.is_number()) {
                // A bare value keeps the default operator, Eq.
                cond.value = x;
            } else {
                throw FieldError("state '" + r.clip + "', condition '" + cond.param +
                                 "': expected true/false, a number or [operator, number]");
            }
            r.when.push_back(std::move(cond));
        }
    }
    return r;
}

// Equality is written bare except for floats: a condition loaded as 0.5 is saved as ["==", 0.5],
// which loads back to the same test.
Json AnimatorStateRule::toJson() const {
    Json w = Json::object();
    for (auto& c : when)
        w[c.param] = c.op == Condition::Op::Eq && !c.value.is_number_float()
                         ? c.value
                         : Json::array({opName(c.op), c.value});
    return {{"clip", clip}, {"speed", speed}, {"when", w}};
}

}  // namespace ct
