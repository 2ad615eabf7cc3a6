/*
 * Drives one animated object: keeps its parameters, picks the state whose clip plays, and blends
 * the hand objects towards their goals. Setters and setParam write the parameter table;
 * updateState tests the state rules against it in list order through holds, then hands the winning
 * clip to the Animation. Hand placement spans two frames: runIKPass saves each hand's local pose
 * before moving it, and restoreHands puts that pose back on the next frame. The calls must
 * therefore come as restoreHands, updateState, clip playback, runIKPass, otherwise each blend
 * would start from an already displaced hand.
 */
#include "platform/anim/Animator.h"

#include <cmath>
#include <unordered_map>

#include "platform/anim/AnimSystem.h"
#include "platform/anim/Animation.h"
#include "platform/core/Engine.h"
#include "platform/core/Json.h"
#include "platform/core/MathUtil.h"

namespace ct {

using Kind = AnimatorParameter::Kind;

void Animator::reflect(TypeBuilder<Animator>& t) {
    t.field("speed", &Animator::speed);
    t.field("parameters", &Animator::parameters);
    t.field("states", &Animator::states);
    t.field("ikPass", &Animator::ikPass);
    t.field("rightHand", &Animator::rightHand);
    t.field("leftHand", &Animator::leftHand);
    t.method("getParam", &Animator::getParam);
    t.method("hasParameter", &Animator::hasParameter);
    t.method("setTrigger", &Animator::setTrigger);
    t.method("resetTrigger", &Animator::resetTrigger);
    t.method("currentState", &Animator::currentState);
}

// Registers with the engine's AnimSystem, whose pass drives the hand and state methods below, then
// reports bad rules once instead of on each frame.
void Animator::awake() {
    AnimSystem::of(engine()).track(*this);
    checkStates();
}

// Only logs. A rule naming an undeclared parameter stays in the list and simply fails in holds,
// until a setter adds that name and the grown table makes its slot look again.
void Animator::checkStates() {
    for (auto& s : states)
        for (auto& c : s.when)
            if (!parameters.values.count(c.param))
                logError("Animator on '" + objectPath(&gameObject()) + "': state '" + s.clip +
                         "' tests parameter '" + c.param + "', which is not declared");
}

// Lookup for the setters. A missing name is added with the wanted kind when create is set; a name
// of another kind is logged and gives null, so callers must test the result before writing. The
// pointer stays valid while the table grows, because std::map does not move its nodes.
AnimatorParameter* Animator::find(const std::string& name, Kind kind, bool create) {
    auto it = parameters.values.find(name);
    if (it == parameters.values.end()) {
        if (!create) return nullptr;
        AnimatorParameter p;
        p.kind = kind;
        return &parameters.values.emplace(name, p).first->second;
    }
    if (it->second.kind != kind) {
        logError("Animator on '" + objectPath(&gameObject()) + "': parameter '" + name + "' is a " +
                 AnimatorParameter::kindName(it->second.kind) + ", not a " +
                 AnimatorParameter::kindName(kind));
        return nullptr;
    }
    return &it->second;
}

// Silent counterpart of find for the getters: a missing name or another kind gives null, which
// they turn into false, 0 or 0.0f without adding anything or logging.
const AnimatorParameter* Animator::peek(const std::string& name, Kind kind) const {
    auto it = parameters.values.find(name);
    if (it == parameters.values.end() || it->second.kind != kind) return nullptr;
    return &it->second;
}

void Animator::setBool(const std::string& name, bool value) {
    if (auto* p = find(name, Kind::Bool, true)) p->b = value;
}
bool Animator::getBool(const std::string& name) const {
    auto* p = peek(name, Kind::Bool);
    return p && p->b;
}
void Animator::setInteger(const std::string& name, int value) {
    if (auto* p = find(name, Kind::Int, true)) p->i = value;
}
int Animator::getInteger(const std::string& name) const {
    auto* p = peek(name, Kind::Int);
    return p ? p->i : 0;
}
void Animator::setFloat(const std::string& name, float value) {
    if (auto* p = find(name, Kind::Float, true)) p->f = value;
}
float Animator::getFloat(const std::string& name) const {
    auto* p = peek(name, Kind::Float);
    return p ? p->f : 0.0f;
}
void Animator::setTrigger(const std::string& name) {
    if (auto* p = find(name, Kind::Trigger, true)) p->b = true;
}
// Goes through find with create set, so resetting an unknown trigger declares it, unset.
void Animator::resetTrigger(const std::string& name) {
    if (auto* p = find(name, Kind::Trigger, true)) p->b = false;
}
bool Animator::hasParameter(const std::string& name) const {
    return parameters.values.count(name) > 0;
}

// A trigger reads as true or false here, whereas saving the table writes it as the word "trigger".
Json Animator::getParam(const std::string& name) const {
    auto it = parameters.values.find(name);
    return it == parameters.values.end() ? Json(nullptr) : it->second.toJson();
}

bool Animator::setParam(const std::string& name, const Json& value, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = "parameter '" + name + "': " + why;
        return false;
    };
    auto it = parameters.values.find(name);
    const bool known = it != parameters.values.end();
    // Work on a copy and store it only at the end, so a value that does not fit leaves the table
    // as it was.
    AnimatorParameter p = known ? it->second : AnimatorParameter{};
    // A new name takes its kind from the JSON value: 3 makes an int, 3.0 a float, true a bool. A
    // trigger can't be created this way, only written once it exists.
    if (!known) {
        if (value.is_boolean())
            p.kind = Kind::Bool;
        else if (value.is_number_integer() || value.is_number_unsigned())
            p.kind = Kind::Int;
        else if (value.is_number_float())
            p.kind = Kind::Float;
        else
            return fail("expected true/false or a number, got " + jsonKind(value));
    }
    try {
        switch (p.kind) {
            case Kind::Bool:
            case Kind::Trigger:
                if (!value.is_boolean())
                    return fail(std::string("is a ") + AnimatorParameter::kindName(p.kind) +
                                ", expected true or false");
                p.b = value.get<bool>();
                break;
            case Kind::Int:
                p.i = intOf(value);
                break;
            case Kind::Float:
                p.f = floatOf(value);
                break;
        }
    } catch (const FieldError& e) {
        return fail(std::string("is ") + (p.kind == Kind::Int ? "an int" : "a float") + ", " +
                    e.what());
    }
    parameters.values[name] = p;
    return true;
}

void Animator::setIKPosition(AvatarIKGoal goal, const glm::vec3& position) {
    goals_[index(goal)].position = position;
}
void Animator::setIKRotation(AvatarIKGoal goal, const glm::quat& rotation) {
    goals_[index(goal)].rotation = rotation;
}
void Animator::setIKPositionWeight(AvatarIKGoal goal, float weight) {
    goals_[index(goal)].positionWeight = math::clamp01(weight);
}
void Animator::setIKRotationWeight(AvatarIKGoal goal, float weight) {
    goals_[index(goal)].rotationWeight = math::clamp01(weight);
}

Animation* Animator::animation() { return animation_.get(gameObject()); }

// The range check covers -1, before any state was entered, and a states list, which is public,
// that has shrunk since the last pick.
std::string Animator::currentState() const {
    return state_ >= 0 && state_ < static_cast<int>(states.size()) ? states[state_].clip : "";
}

// All conditions must hold, so a rule without any matches always and works as a fallback at the
// end of the list. An unknown parameter fails the rule, even under "!=".
bool Animator::holds(const AnimatorStateRule& rule) const {
    using Op = AnimatorStateRule::Condition::Op;
    for (auto& c : rule.when) {
        const AnimatorParameter* found = parameters.resolve(c.param, c.slot);
        if (!found) return false;
        const AnimatorParameter& p = *found;
        if (p.kind == Kind::Bool || p.kind == Kind::Trigger) {
            // Numbers count as true when not zero. For a bool that is true, ["!=", 0] gives want =
            // false and eq = false, so the condition holds.
            bool want = c.value.is_boolean() ? c.value.get<bool>() : c.value.get<double>() != 0.0;
            bool eq = p.b == want;
            if ((c.op == Op::Ne) ? eq : !eq) return false;
            continue;
        }
        const double have = p.kind == Kind::Int ? p.i : p.f;
        const double want =
            c.value.is_boolean() ? (c.value.get<bool>() ? 1.0 : 0.0) : c.value.get<double>();
        bool ok = false;
        switch (c.op) {
            case Op::Eq:
                // The parameter is a float widened to double: 0.1f becomes about 0.1000000015,
                // which an exact comparison with the JSON value 0.1 would reject.
                ok = std::abs(have - want) < 1e-6;
                break;
            case Op::Ne:
                ok = std::abs(have - want) >= 1e-6;
                break;
            case Op::Gt:
                ok = have > want;
                break;
            case Op::Lt:
                ok = have < want;
                break;
            case Op::Ge:
                ok = have >= want;
                break;
            case Op::Le:
                ok = have <= want;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

// Picks the first rule that holds, so order in the list is priority. The choice is recorded and
// its triggers are used up even when there is no Animation to play the clip.
void Animator::updateState(Animation* anim) {
    if (states.empty()) return;
    // A one-shot clip (an attack, a slam) finishes before the controller moves on.
    if (anim && state_ >= 0 && state_ < static_cast<int>(states.size())) {
        const AnimationClip* c = anim->findClip(states[state_].clip);
        if (c && c->wrap == AnimationClip::Wrap::Once && anim->isPlayingClip(c->name)) return;
    }
    int pick = -1;
    for (size_t i = 0; i < states.size(); ++i)
        if (holds(states[i])) {
            pick = static_cast<int>(i);
            break;
        }
    // No state matches: stay where the controller is.
    if (pick < 0 || pick == state_) return;
    // Reached only when the state changes, so a clip is not started again on each frame that its
    // conditions keep holding.
    state_ = pick;
    const AnimatorStateRule& rule = states[pick];
    // Entering a state uses up the triggers it tested.
    for (auto& c : rule.when) {
        // Clearing p->b through the slot writes the table entry itself, so rules tested on later
        // frames see the trigger as unset.
        AnimatorParameter* p = parameters.resolve(c.param, c.slot);
        if (p && p->kind == Kind::Trigger) p->b = false;
    }
    if (!anim) {
        if (!warnedNoAnimation_)
            logError("Animator on '" + objectPath(&gameObject()) +
                     "' has states but no Animation to play them");
        warnedNoAnimation_ = true;
        return;
    }
    // The rule's speed goes to the Animation's own state for the clip; when it has none, the speed
    // is skipped.
    if (AnimationState* s = anim->state(rule.clip)) s->speed = rule.speed;
    anim->play(rule.clip);
}

// Puts the hands back to the pose they had before the last IK pass, so that clips and the next
// blend start from the rest pose.
void Animator::restoreHands() {
    // Same order as index(): 0 is the left hand, 1 the right. hands_, goals_ and applied_ all
    // depend on it.
    Ref<GameObject>* bones[2] = {&leftHand, &rightHand};
    for (int i = 0; i < 2; ++i) {
        GameObject* b = bones[i]->get();
        HandPose& h = hands_[i];
        if (!b || !h.placed) continue;
        Transform& t = b->transform();
        // Only undo our own placement; a hand moved since by anything else keeps that pose.
        if (t.localPosition() == h.placedPosition && t.localRotation() == h.placedRotation) {
            t.setLocalPosition(h.restPosition);
            t.setLocalRotation(h.restRotation);
        }
        h.placed = false;
    }
}

namespace {
// The hand-goal callback of a type, looked up by name once per type, not every frame.
const MethodInfo* ikMethodOf(const TypeInfo& type) {
    static std::unordered_map<const TypeInfo*, const MethodInfo*> known;
    auto [it, fresh] = known.try_emplace(&type, nullptr);
    // A type without the method keeps its null entry, so a miss is remembered as well.
    if (fresh) it->second = type.method("onAnimatorIK");
    return it->second;
}
}  // namespace

// Collects the goals from the handlers, then blends each hand towards its goal. Only the weights
// are cleared first: positions and rotations last, so a handler that sets just a weight aims at
// the previous target.
void Animator::runIKPass() {
    for (auto& g : goals_) {
        g.positionWeight = 0.0f;
        g.rotationWeight = 0.0f;
    }
    if (!ikPass) {
        // With the pass off, appliedIK reports weights of 0 rather than the last active goal.
        applied_[0] = goals_[0];
        applied_[1] = goals_[1];
        return;
    }
    GameObject& go = gameObject();
    // Most objects have no hand-goal callback: asked again only when their components change.
    if (ikVersion_ != go.componentVersion()) {
        ikVersion_ = go.componentVersion();
        ikHandlers_ = false;
        for (auto& c : go.components()) ikHandlers_ = ikHandlers_ || ikMethodOf(c->type());
    }
    // Goes by index and reads the size again each round, because a handler may add or remove
    // components, which would break iterators into the list.
    for (size_t i = 0; ikHandlers_ && i < go.components().size(); ++i) {
        Component* c = go.components()[i].get();
        if (!c->alive() || !c->isActiveAndEnabled()) continue;
        const MethodInfo* m = ikMethodOf(c->type());
        if (!m) continue;
        engine().guard(c, "onAnimatorIK", [&] {
            m->call(*c, m->arg == ArgKind::None ? Json(nullptr) : Json(0), nullptr);
        });
        // A handler may have destroyed this Animator, so its members must not be used further.
        if (!alive()) return;
    }
    Ref<GameObject>* bones[2] = {&leftHand, &rightHand};
    for (int i = 0; i < 2; ++i) {
        // Recorded before the skip below, so appliedIK is current even for a missing hand or
        // weights of 0.
        applied_[i] = goals_[i];
        GameObject* b = bones[i]->get();
        const IKGoal& g = goals_[i];
        if (!b || (g.positionWeight <= 0 && g.rotationWeight <= 0)) continue;
        Transform& t = b->transform();
        HandPose& h = hands_[i];
        // Saved in local space, so the restored pose follows the parent if that moves in the
        // meantime.
        h.restPosition = t.localPosition();
        h.restRotation = t.localRotation();
        // The weight is the share of the way to the goal: from x = 0 towards x = 4 at 0.25, the
        // hand lands at x = 1.
        if (g.positionWeight > 0)
            t.setPosition(math::lerp(t.position(), g.position, g.positionWeight));
        if (g.rotationWeight > 0)
            t.setRotation(math::slerp(t.rotation(), g.rotation, g.rotationWeight));
        // Read back after the world-space setters instead of computed, since restoreHands compares
        // these values exactly and rounding would make its test fail.
        h.placedPosition = t.localPosition();
        h.placedRotation = t.localRotation();
        h.placed = true;
    }
}

}  // namespace ct
