#include "platform/core/ShapeModels.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace ct {

using Prim = MeshShape::Primitive;

MeshShape::Part& ModelParts::add(Prim p, glm::vec3 center, glm::vec3 size, glm::vec4 color,
                                 const glm::mat4& rot) {
    if (p == Prim::Capsule) return capsule(center, size, color, rot);
    MeshShape::Part part;
    part.primitive = p;
    part.local =
        frame_ * glm::translate(glm::mat4(1.0f), center) * rot * glm::scale(glm::mat4(1.0f), size);
    part.size = size;
    part.color = color;
    out_.push_back(part);
    return out_.back();
}

// A capsule is a cylinder between two flattened spheres, so any size keeps
// round ends and the renderer needs no mesh of its own for it.
MeshShape::Part& ModelParts::capsule(glm::vec3 c, glm::vec3 s, glm::vec4 color,
                                     const glm::mat4& rot) {
    const float cap = std::min({s.x, s.z, s.y});
    const float shaft = s.y - cap;
    const glm::vec3 up = glm::vec3(rot * glm::vec4(0, 1, 0, 0));
    if (shaft > 0) add(Prim::Cylinder, c, {s.x, shaft, s.z}, color, rot);
    add(Prim::Sphere, c - up * (shaft * 0.5f), {s.x, cap, s.z}, color, rot);
    return add(Prim::Sphere, c + up * (shaft * 0.5f), {s.x, cap, s.z}, color, rot);
}

glm::mat4 ModelParts::rotX(float rad) { return glm::rotate(glm::mat4(1.0f), rad, {1, 0, 0}); }
glm::mat4 ModelParts::rotY(float rad) { return glm::rotate(glm::mat4(1.0f), rad, {0, 1, 0}); }
glm::mat4 ModelParts::rotZ(float rad) { return glm::rotate(glm::mat4(1.0f), rad, {0, 0, 1}); }

namespace {

glm::mat4 about(glm::vec3 pivot, const glm::mat4& rot) {
    return glm::translate(glm::mat4(1.0f), pivot) * rot * glm::translate(glm::mat4(1.0f), -pivot);
}

}  // namespace

// Legs swing about the hips and arms about the shoulders with the stride, the
// arms come up to aim, the right one throws the punch, the trunk rocks back on
// a blow, and the whole body falls over backwards.
void buildPerson(ModelParts& b, const Outfit& o, const MeshShape::Pose& pose) {
    using M = ModelParts;
    const glm::mat4 root = about({0, 0, -0.1f}, M::rotX(-glm::half_pi<float>() * pose.fall));
    const float swing = std::sin(pose.stride) * 0.6f * pose.swing;
    for (float x : {-0.12f, 0.12f}) {
        b.setFrame(root * about({x, 0.88f, 0}, M::rotX(x < 0 ? swing : -swing)));
        b.add(Prim::Box, {x, 0.44f, 0}, {0.2f, 0.88f, 0.24f}, o.legs);
    }
    const glm::mat4 trunk = root * about({0, 0.88f, 0}, M::rotX(-0.35f * pose.flinch));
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
                   about({x, 1.5f, 0}, M::rotX(angle)));
        b.add(Prim::Box, {x, 1.3f, 0}, {0.14f, 0.4f, 0.16f}, o.shirt);
        b.add(Prim::Box, {x, 0.96f, 0}, {0.12f, 0.3f, 0.14f}, o.skin);
    }
    b.setFrame(trunk);
}

const ShapeModel& ShapeModels::add(const std::string& name, ShapeModel::Build build,
                                   float wheelRadius) {
    auto& slot = byName_[name];
    if (!slot) slot = std::make_unique<ShapeModel>(ShapeModel{name, build, wheelRadius});
    return *slot;
}

const ShapeModel* ShapeModels::find(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

std::vector<std::string> ShapeModels::names() const {
    std::vector<std::string> out;
    for (const auto& [name, model] : byName_) out.push_back(name);
    return out;
}

ShapeModels& shapeModels() {
    static ShapeModels models;
    return models;
}

}  // namespace ct
