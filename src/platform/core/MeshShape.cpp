#include "platform/core/MeshShape.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/ActiveSet.h"
#include "platform/core/CarWheels.h"
#include "platform/core/Engine.h"
#include "platform/core/Json.h"
#include "platform/core/Transform.h"

namespace ct {

namespace {

using Prim = MeshShape::Primitive;
using Part = MeshShape::Part;

constexpr const char* kPrimitiveNames[] = {"box", "sphere", "capsule", "cylinder", "plane"};
constexpr const char* kModelNames[] = {"none",    "car",      "character", "hero",
                                       "officer", "gangster", "building",  "arrow"};
constexpr const char* kPatternNames[] = {"none", "windows", "grid", "road"};

template <class E, size_t N>
void loadWord(E& v, const Json& j, const char* const (&names)[N]) {
    std::string choices;
    for (size_t i = 0; i < N; ++i) choices += (i ? ", " : "") + std::string(names[i]);
    if (!j.is_string()) throw FieldError("expected one of " + choices + ", got " + jsonKind(j));
    const std::string s = j.get<std::string>();
    for (size_t i = 0; i < N; ++i)
        if (s == names[i]) {
            v = static_cast<E>(i);
            return;
        }
    throw FieldError("unknown '" + s + "', expected one of " + choices);
}

const glm::vec4 kSkin{0.88f, 0.70f, 0.56f, 1.0f};
const glm::vec4 kFrog{0.32f, 0.68f, 0.22f, 1.0f};
const glm::vec4 kTyre{0.07f, 0.07f, 0.08f, 1.0f};
const glm::vec4 kHub{0.62f, 0.63f, 0.66f, 1.0f};
const glm::vec4 kGlass{0.16f, 0.22f, 0.28f, 1.0f};
const glm::vec4 kBlack{0.05f, 0.05f, 0.06f, 1.0f};
const glm::vec4 kWhite{0.96f, 0.96f, 0.94f, 1.0f};
const glm::vec4 kUniform{0.12f, 0.22f, 0.62f, 1.0f};
const glm::vec4 kUniformDark{0.07f, 0.11f, 0.32f, 1.0f};
const glm::vec4 kJeans{0.20f, 0.24f, 0.36f, 1.0f};

class Builder {
public:
    explicit Builder(std::vector<Part>& out) : out_(out) {}

    Part& add(Prim p, glm::vec3 center, glm::vec3 size, glm::vec4 color,
              const glm::mat4& rot = glm::mat4(1.0f)) {
        if (p == Prim::Capsule) return capsule(center, size, color, rot);
        Part part;
        part.primitive = p;
        part.local = frame_ * glm::translate(glm::mat4(1.0f), center) * rot *
                     glm::scale(glm::mat4(1.0f), size);
        part.size = size;
        part.color = color;
        out_.push_back(part);
        return out_.back();
    }

    // A capsule is a cylinder between two flattened spheres, so any size keeps
    // round ends and the renderer needs no mesh of its own for it.
    Part& capsule(glm::vec3 c, glm::vec3 s, glm::vec4 color, const glm::mat4& rot) {
        const float cap = std::min({s.x, s.z, s.y});
        const float shaft = s.y - cap;
        const glm::vec3 up = glm::vec3(rot * glm::vec4(0, 1, 0, 0));
        if (shaft > 0) add(Prim::Cylinder, c, {s.x, shaft, s.z}, color, rot);
        add(Prim::Sphere, c - up * (shaft * 0.5f), {s.x, cap, s.z}, color, rot);
        return add(Prim::Sphere, c + up * (shaft * 0.5f), {s.x, cap, s.z}, color, rot);
    }

    // Later parts are placed in this frame (a limb's pose); identity by default.
    void setFrame(const glm::mat4& m) { frame_ = m; }

private:
    std::vector<Part>& out_;
    glm::mat4 frame_{1.0f};
};

glm::mat4 rotX(float rad) { return glm::rotate(glm::mat4(1.0f), rad, {1, 0, 0}); }
glm::mat4 rotY(float rad) { return glm::rotate(glm::mat4(1.0f), rad, {0, 1, 0}); }
glm::mat4 rotZ(float rad) { return glm::rotate(glm::mat4(1.0f), rad, {0, 0, 1}); }

constexpr float kWheelRadius = 0.36f;

void buildCar(Builder& b, const MeshShape& m) {
    const glm::vec4 paint = m.color;
    const glm::vec4 roof{paint.r * 0.85f, paint.g * 0.85f, paint.b * 0.85f, paint.a};
    b.add(Prim::Box, {0, 0.68f, 0}, {1.8f, 0.62f, 4.2f}, paint);
    b.add(Prim::Box, {0, 1.25f, -0.25f}, {1.62f, 0.36f, 2.1f}, kGlass);
    b.add(Prim::Box, {0, 1.5f, -0.3f}, {1.56f, 0.16f, 1.9f}, roof);
    // Lamps glow so a car reads at night and in fog.
    for (float x : {-0.62f, 0.62f}) {
        b.add(Prim::Box, {x, 0.78f, 2.1f}, {0.36f, 0.16f, 0.04f}, {1.0f, 0.95f, 0.75f, 1})
            .emission = 1.0f;
        b.add(Prim::Box, {x, 0.8f, -2.1f}, {0.32f, 0.14f, 0.04f}, {0.85f, 0.08f, 0.06f, 1})
            .emission = 0.8f;
    }
    const glm::mat4 axle = rotZ(glm::half_pi<float>());
    for (float z : {1.35f, -1.35f}) {
        for (float x : {-0.86f, 0.86f}) {
            glm::mat4 r = rotX(m.wheelSpin) * axle;
            if (z > 0) r = rotY(glm::radians(m.wheelSteer)) * r;
            b.add(Prim::Cylinder, {x, kWheelRadius, z}, {kWheelRadius * 2, 0.26f, kWheelRadius * 2},
                  kTyre, r);
            // A bar across the hub shows the wheel turning.
            b.add(Prim::Box, {x, kWheelRadius, z}, {0.5f, 0.28f, 0.1f}, kHub, r);
        }
    }
}

struct Outfit {
    glm::vec4 skin, shirt, legs;
};

glm::mat4 about(glm::vec3 pivot, const glm::mat4& rot) {
    return glm::translate(glm::mat4(1.0f), pivot) * rot * glm::translate(glm::mat4(1.0f), -pivot);
}

// The body in its pose: legs swing about the hips and arms about the
// shoulders with the stride, the arms come up to aim, the right one throws
// the punch, the trunk rocks back on a blow, and the whole body falls over
// backwards. Leaves the trunk's frame set, so the head follows it.
void buildPerson(Builder& b, const Outfit& o, const MeshShape::Pose& pose) {
    const glm::mat4 root = about({0, 0, -0.1f}, rotX(-glm::half_pi<float>() * pose.fall));
    const float swing = std::sin(pose.stride) * 0.6f * pose.swing;
    for (float x : {-0.12f, 0.12f}) {
        b.setFrame(root * about({x, 0.88f, 0}, rotX(x < 0 ? swing : -swing)));
        b.add(Prim::Box, {x, 0.44f, 0}, {0.2f, 0.88f, 0.24f}, o.legs);
    }
    const glm::mat4 trunk = root * about({0, 0.88f, 0}, rotX(-0.35f * pose.flinch));
    b.setFrame(trunk);
    b.add(Prim::Box, {0, 1.2f, 0}, {0.5f, 0.66f, 0.28f}, o.shirt);
    for (float x : {-0.32f, 0.32f}) {
        const bool right = x > 0;
        // Raised forward to shoulder height when aiming or striking.
        const float up = std::max(pose.aim, right ? pose.punch : 0.0f);
        const float walk = (right ? swing : -swing) * 0.8f;
        const float angle = walk * (1.0f - up) - glm::half_pi<float>() * up;
        const float reach = right ? 0.18f * pose.punch : 0.0f;
        b.setFrame(trunk * glm::translate(glm::mat4(1.0f), {0, 0, reach}) *
                   about({x, 1.5f, 0}, rotX(angle)));
        b.add(Prim::Box, {x, 1.3f, 0}, {0.14f, 0.4f, 0.16f}, o.shirt);
        b.add(Prim::Box, {x, 0.96f, 0}, {0.12f, 0.3f, 0.14f}, o.skin);
    }
    b.setFrame(trunk);
}

void buildCharacter(Builder& b, const MeshShape& m) {
    buildPerson(b, {kSkin, m.color, kJeans}, m.pose);
    b.add(Prim::Sphere, {0, 1.7f, 0}, {0.3f, 0.32f, 0.3f}, kSkin);
    b.add(Prim::Box, {0, 1.82f, -0.02f}, {0.3f, 0.1f, 0.28f}, {0.22f, 0.14f, 0.08f, 1});
}

void buildOfficer(Builder& b, const MeshShape& m) {
    buildPerson(b, {kSkin, kUniform, kUniformDark}, m.pose);
    b.add(Prim::Sphere, {0, 1.7f, 0}, {0.3f, 0.32f, 0.3f}, kSkin);
    b.add(Prim::Cylinder, {0, 1.85f, 0}, {0.32f, 0.1f, 0.32f}, kUniformDark);
    b.add(Prim::Box, {0, 1.81f, 0.16f}, {0.26f, 0.03f, 0.12f}, kBlack);
    b.add(Prim::Box, {0.14f, 1.38f, 0.145f}, {0.08f, 0.08f, 0.01f}, {0.95f, 0.8f, 0.2f, 1});
}

void buildGangster(Builder& b, const MeshShape& m) {
    buildPerson(b, {kSkin, m.color, kBlack}, m.pose);
    b.add(Prim::Sphere, {0, 1.7f, 0}, {0.3f, 0.32f, 0.3f}, kSkin);
    b.add(Prim::Box, {0, 1.8f, 0}, {0.31f, 0.1f, 0.31f}, m.color);  // bandana in the gang's colour
    b.add(Prim::Box, {0, 1.72f, 0.145f}, {0.24f, 0.05f, 0.02f}, kBlack);  // dark glasses
}

void buildHero(Builder& b, const MeshShape& m) {
    buildPerson(b, {kFrog, m.color, {0.25f, 0.2f, 0.12f, 1}}, m.pose);
    b.add(Prim::Sphere, {0, 1.7f, 0.02f}, {0.42f, 0.32f, 0.38f}, kFrog);
    b.add(Prim::Box, {0, 1.62f, 0.2f}, {0.26f, 0.025f, 0.02f},
          {0.15f, 0.3f, 0.1f, 1});  // wide mouth
    for (float x : {-0.11f, 0.11f}) {
        b.add(Prim::Sphere, {x, 1.86f, 0.07f}, {0.18f, 0.18f, 0.18f}, kWhite);
        b.add(Prim::Sphere, {x, 1.87f, 0.15f}, {0.08f, 0.08f, 0.06f}, kBlack);
    }
}

void buildBuilding(Builder& b, const MeshShape& m) {
    // Unit-sized here; the shape's size makes it metres.
    Part& walls = b.add(Prim::Box, {0, 0.5f, 0}, {1, 1, 1}, m.color);
    walls.pattern = MeshShape::Pattern::Windows;
    const glm::vec4 rim{m.color.r * 0.6f, m.color.g * 0.6f, m.color.b * 0.6f, 1};
    b.add(Prim::Box, {0, 1.0f, 0}, {1.02f, 0.01f, 1.02f}, rim);
}

// An arrow along +Z, 1 m long: a shaft and a head stepped to a point, once
// lying flat and once standing up, so it reads as a pointer from above (the
// car camera) and from level with it (the camera behind the hero) alike. The
// shaft is darker than the head: end on, an arrow pointing away shows the dark
// shaft in the middle of its head, one pointing at the eye only its bright head.
void buildArrow(Builder& b, const MeshShape& m) {
    constexpr int kSteps = 5;
    const glm::vec4 shaft{m.color.r * 0.45f, m.color.g * 0.45f, m.color.b * 0.45f, m.color.a};
    for (const glm::mat4& r : {glm::mat4(1.0f), rotZ(glm::half_pi<float>())}) {
        b.add(Prim::Box, {0, 0, -0.22f}, {0.2f, 0.08f, 0.56f}, shaft, r);
        for (int i = 0; i < kSteps; ++i) {
            const float w = 0.56f * (1.0f - static_cast<float>(i) / kSteps);
            b.add(Prim::Box, {0, 0, 0.06f + 0.44f * (static_cast<float>(i) + 0.5f) / kSteps},
                  {w, 0.08f, 0.44f / kSteps}, m.color, r);
        }
    }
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
const char* MeshShape::modelName(Model m) { return kModelNames[static_cast<int>(m)]; }
const char* MeshShape::patternName(Pattern p) { return kPatternNames[static_cast<int>(p)]; }

void FieldTraits<MeshShape::Primitive>::save(const MeshShape::Primitive& v, Json& out) {
    out = MeshShape::primitiveName(v);
}
void FieldTraits<MeshShape::Model>::save(const MeshShape::Model& v, Json& out) {
    out = MeshShape::modelName(v);
}
void FieldTraits<MeshShape::Pattern>::save(const MeshShape::Pattern& v, Json& out) {
    out = MeshShape::patternName(v);
}
void FieldTraits<MeshShape::Primitive>::load(MeshShape::Primitive& v, const Json& j, RefResolver&) {
    loadWord(v, j, kPrimitiveNames);
}
void FieldTraits<MeshShape::Model>::load(MeshShape::Model& v, const Json& j, RefResolver&) {
    loadWord(v, j, kModelNames);
}
void FieldTraits<MeshShape::Pattern>::load(MeshShape::Pattern& v, const Json& j, RefResolver&) {
    loadWord(v, j, kPatternNames);
}

void MeshShape::onEnable() {
    ActiveSet<MeshShape>::of(engine()).add(*this);
    if (model == Model::Car) {
        tracked_ = false;
        CarWheels::of(engine()).add(*this);
    }
}

void MeshShape::onDisable() {
    ActiveSet<MeshShape>::of(engine()).remove(*this);
    CarWheels::of(engine()).remove(*this);
}

void MeshShape::rollWheels(float dt) {
    if (model != Model::Car) return;
    const glm::vec3 pos = transform().position();
    const glm::vec3 f = transform().forward();
    const float yaw = std::atan2(f.x, f.z);
    if (tracked_ && dt > 0) {
        const float scale = std::max(size.y, 1e-3f);
        wheelSpin = std::fmod(wheelSpin + glm::dot(pos - lastPosition_, f) / (kWheelRadius * scale),
                              glm::two_pi<float>());
        float turn = yaw - lastYaw_;
        if (turn > glm::pi<float>()) turn -= glm::two_pi<float>();
        if (turn < -glm::pi<float>()) turn += glm::two_pi<float>();
        const float target = std::clamp(glm::degrees(turn / dt) * 0.5f, -30.0f, 30.0f);
        wheelSteer += (target - wheelSteer) * std::min(1.0f, dt * 8.0f);
    }
    lastPosition_ = pos;
    lastYaw_ = yaw;
    tracked_ = true;
}

std::vector<MeshShape::Part> MeshShape::parts() const {
    std::vector<Part> out;
    Builder b(out);
    switch (model) {
        // Built at full size, so a capsule's ends stay round at any size.
        case Model::None:
            b.add(primitive, {0, 0, 0}, size, color);
            break;
        case Model::Car:
            buildCar(b, *this);
            break;
        case Model::Character:
            buildCharacter(b, *this);
            break;
        case Model::Hero:
            buildHero(b, *this);
            break;
        case Model::Officer:
            buildOfficer(b, *this);
            break;
        case Model::Gangster:
            buildGangster(b, *this);
            break;
        case Model::Building:
            buildBuilding(b, *this);
            break;
        case Model::Arrow:
            buildArrow(b, *this);
            break;
    }
    const glm::vec3 scale = model == Model::None ? glm::vec3(1.0f) : size;
    const glm::mat4 place =
        glm::translate(glm::mat4(1.0f), offset) * glm::scale(glm::mat4(1.0f), scale);
    for (Part& p : out) {
        p.local = place * p.local;
        p.size *= scale;
        if (model == Model::None) {
            p.pattern = pattern;
            p.emission = emission;
        } else {
            p.emission = std::max(p.emission, emission);
        }
    }
    return out;
}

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
        w.normal = glm::transpose(glm::inverse(m3));
        w.centre = glm::vec3(w.model[3]);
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
            glm::vec3 c((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
            glm::vec3 w = glm::vec3(p.local * glm::vec4(c, 1.0f));
            lo = glm::min(lo, w);
            hi = glm::max(hi, w);
        }
    center = (lo + hi) * 0.5f;
    extents = (hi - lo) * 0.5f;
}

}  // namespace ct
