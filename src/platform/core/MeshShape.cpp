/*
 * Turns a shape's fields into drawable parts, first in object space and then in the world, and
 * translates the words of a scene file into enum values and model pointers and back. The fields go
 * through parts() into cachedParts(), which rebuilds when a key of its inputs differs, and from
 * there to worldParts(), which also watches the transform's version. bounds() reads the same
 * cached list. rollWheels() writes wheelSpin and wheelSteer, which belong to that key, so a
 * rolling car gets new parts at the next request.
 */
#include "platform/core/MeshShape.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/ActiveSet.h"
#include "platform/core/CarWheels.h"
#include "platform/core/Engine.h"
#include "platform/core/Json.h"
#include "platform/core/ShapeModels.h"
#include "platform/core/Transform.h"

namespace ct {

namespace {

using Part = MeshShape::Part;

// Indexed by the enum's value, and loadWord() casts an index back to the enum, so both tables must
// keep the order of their enums.
constexpr const char* kPrimitiveNames[] = {"box", "sphere", "capsule", "cylinder", "plane"};
constexpr const char* kPatternNames[] = {"none", "windows", "grid", "road"};
const std::string kNoModel = "none";

// Where the word `j` is among `names`; a FieldError listing them otherwise.
size_t wordIndex(const Json& j, const std::vector<std::string>& names) {
    std::string choices;
    for (size_t i = 0; i < names.size(); ++i) choices += (i ? ", " : "") + names[i];
    if (!j.is_string()) throw FieldError("expected one of " + choices + ", got " + jsonKind(j));
    const std::string s = j.get<std::string>();
    for (size_t i = 0; i < names.size(); ++i)
        if (s == names[i]) return i;
    throw FieldError("unknown '" + s + "', expected one of " + choices);
}

template <class E, size_t N>
void loadWord(E& v, const Json& j, const char* const (&names)[N]) {
    v = static_cast<E>(wordIndex(j, {std::begin(names), std::end(names)}));
}

}  // namespace

void MeshShape::reflect(TypeBuilder<MeshShape>& t) {
    t.field("primitive", &MeshShape::primitive)
        .field("model", &MeshShape::model)
        .field("pattern", &MeshShape::pattern)
        .field("size", &MeshShape::size)
        .field("offset", &MeshShape::offset)
        .field("color", &MeshShape::color)
        .field("emission", &MeshShape::emission)
        .field("castShadows", &MeshShape::castShadows);
}

const char* MeshShape::primitiveName(Primitive p) { return kPrimitiveNames[static_cast<int>(p)]; }
const std::string& MeshShape::modelName() const { return model ? model->name : kNoModel; }
const char* MeshShape::patternName(Pattern p) { return kPatternNames[static_cast<int>(p)]; }

void FieldTraits<MeshShape::Primitive>::save(const MeshShape::Primitive& v, Json& out) {
    out = MeshShape::primitiveName(v);
}
void FieldTraits<const ShapeModel*>::save(const ShapeModel* const& v, Json& out) {
    out = v ? v->name : kNoModel;
}
void FieldTraits<MeshShape::Pattern>::save(const MeshShape::Pattern& v, Json& out) {
    out = MeshShape::patternName(v);
}
void FieldTraits<MeshShape::Primitive>::load(MeshShape::Primitive& v, const Json& j, RefResolver&) {
    loadWord(v, j, kPrimitiveNames);
}
// "none" is put in front of the registered names, so index 0 means no model and find() is asked
// only for names the registry itself listed.
void FieldTraits<const ShapeModel*>::load(const ShapeModel*& v, const Json& j, RefResolver&) {
    std::vector<std::string> names = shapeModels().names();
    names.insert(names.begin(), kNoModel);
    const size_t i = wordIndex(j, names);
    v = i == 0 ? nullptr : shapeModels().find(names[i]);
}
void FieldTraits<MeshShape::Pattern>::load(MeshShape::Pattern& v, const Json& j, RefResolver&) {
    loadWord(v, j, kPatternNames);
}

void MeshShape::onEnable() {
    ActiveSet<MeshShape>::of(engine()).add(*this);
    if (model && model->wheelRadius > 0) {
        // Makes the next rollWheels() only record where the car is; otherwise a move made while
        // disabled would spin the wheels in one jump.
        tracked_ = false;
        CarWheels::of(engine()).add(*this);
    }
}

void MeshShape::onDisable() {
    ActiveSet<MeshShape>::of(engine()).remove(*this);
    // Done without looking at the model, which may have changed since onEnable().
    CarWheels::of(engine()).remove(*this);
}

void MeshShape::rollWheels(float dt) {
    if (!model || model->wheelRadius <= 0) return;
    const glm::vec3 pos = transform().position();
    const glm::vec3 f = transform().forward();
    const float yaw = std::atan2(f.x, f.z);
    if (tracked_ && dt > 0) {
        // The floor keeps the divisor below above zero for a flat or negative height.
        const float scale = std::max(size.y, 1e-3f);
        // Distance along the forward axis over the radius is the angle rolled: 1 m on a 0.5 m
        // wheel adds 2 radians. Sideways motion adds nothing, reversing subtracts, and fmod keeps
        // the value within one turn.
        wheelSpin =
            std::fmod(wheelSpin + glm::dot(pos - lastPosition_, f) / (model->wheelRadius * scale),
                      glm::two_pi<float>());
        // atan2 jumps at half a turn, so the short way round is taken: from 3.1 to -3.1 is -6.2,
        // which becomes about 0.08.
        float turn = yaw - lastYaw_;
        if (turn > glm::pi<float>()) turn -= glm::two_pi<float>();
        if (turn < -glm::pi<float>()) turn += glm::two_pi<float>();
        // Half the turning rate in degrees per second: 40 gives 20 degrees of steer, and 60 or
        // more stays at 30.
        const float target = std::clamp(glm::degrees(turn / dt) * 0.5f, -30.0f, 30.0f);
        // Eases towards the target; the cap at 1 stops a step longer than 0.125 s from
        // overshooting it.
        wheelSteer += (target - wheelSteer) * std::min(1.0f, dt * 8.0f);
    }
    // Recorded even when dt is 0, so motion seen in such a call is not rolled later.
    lastPosition_ = pos;
    lastYaw_ = yaw;
    tracked_ = true;
}

std::vector<MeshShape::Part> MeshShape::parts() const {
    std::vector<Part> out;
    ModelParts b(out);
    // A plain primitive is built at full size, so a capsule's ends stay round.
    if (!model)
        b.add(primitive, {0, 0, 0}, size, color);
    else if (model->build)
        model->build(b, *this);
    // A plain primitive already has its size from b.add(), so only models are scaled here. The
    // scale acts before the translation, which leaves the offset in unscaled units.
    const glm::vec3 scale = model ? size : glm::vec3(1.0f);
    const glm::mat4 place =
        glm::translate(glm::mat4(1.0f), offset) * glm::scale(glm::mat4(1.0f), scale);
    for (Part& p : out) {
        p.local = place * p.local;
        p.size *= scale;
        if (!model) {
            p.pattern = pattern;
            p.emission = emission;
        } else {
            // A model's parts keep their builder's pattern, and the shape's emission can only
            // brighten them: 0.3 against 0.8 gives 0.8.
            p.emission = std::max(p.emission, emission);
        }
    }
    return out;
}

// Holds what cachedParts() compares. A new field that parts() or a builder reads must join it, or
// the old parts stay in use.
MeshShape::Key MeshShape::key() const {
    return {primitive, model, pattern, size, offset, color, emission, wheelSpin, wheelSteer, pose};
}

const std::vector<MeshShape::Part>& MeshShape::cachedParts() const {
    const Key k = key();
    if (!cached_ || !(k == cacheKey_)) {
        cache_ = parts();
        cacheKey_ = k;
        cached_ = true;
        ++partsVersion_;
    }
    return cache_;
}

const std::vector<MeshShape::WorldPart>& MeshShape::worldParts() const {
    // Must come before the test below, since this call is what raises partsVersion_.
    const std::vector<Part>& local = cachedParts();
    const unsigned tv = transform().version();
    if (worldCached_ && tv == worldTransform_ && partsVersion_ == worldParts_) return world_;
    movedFrame_ = engine().frameCount();
    if (!worldCached_) placedFrame_ = movedFrame_;
    worldCached_ = true;
    worldTransform_ = tv;
    worldParts_ = partsVersion_;
    const glm::mat4 toWorld = transform().localToWorld();
    const glm::vec3 scale = glm::abs(transform().lossyScale());
    world_.resize(local.size());
    for (size_t i = 0; i < local.size(); ++i) {
        WorldPart& w = world_[i];
        w.part = local[i];
        w.size = local[i].size * scale;
        w.model = toWorld * local[i].local;
        const glm::mat3 m3(w.model);
        // The inverse transpose keeps normals square to the surface under uneven scale.
        w.normal = glm::transpose(glm::inverse(m3));
        w.centre = glm::vec3(w.model[3]);
        // Half the diagonal of the box spanned by the three axes: edges 3, 4 and 12 give 6.5.
        w.radius = 0.5f * glm::length(glm::vec3(glm::length(m3[0]), glm::length(m3[1]),
                                                glm::length(m3[2])));
        w.mirrored = glm::determinant(m3) < 0.0f;
    }
    return world_;
}

void MeshShape::bounds(glm::vec3& center, glm::vec3& extents) const {
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (const Part& p : cachedParts())
        for (int i = 0; i < 8; ++i) {
            // Each bit of i picks a side on one axis: 5 gives (0.5, -0.5, 0.5).
            glm::vec3 c((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
            glm::vec3 w = glm::vec3(p.local * glm::vec4(c, 1.0f));
            lo = glm::min(lo, w);
            hi = glm::max(hi, w);
        }
    center = (lo + hi) * 0.5f;
    extents = (hi - lo) * 0.5f;
}

}  // namespace ct
