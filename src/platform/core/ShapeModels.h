#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/MeshShape.h"

namespace ct {

// Lays out the parts of a model in the model's own space; the shape's size
// and offset are applied afterwards.
class ModelParts {
public:
    explicit ModelParts(std::vector<MeshShape::Part>& out) : out_(out) {}

    MeshShape::Part& add(MeshShape::Primitive p, glm::vec3 center, glm::vec3 size, glm::vec4 color,
                         const glm::mat4& rot = glm::mat4(1.0f));
    // Later parts are placed in this frame (a limb's pose); identity by default.
    void setFrame(const glm::mat4& m) { frame_ = m; }

    static glm::mat4 rotX(float rad);
    static glm::mat4 rotY(float rad);
    static glm::mat4 rotZ(float rad);

private:
    MeshShape::Part& capsule(glm::vec3 c, glm::vec3 s, glm::vec4 color, const glm::mat4& rot);

    std::vector<MeshShape::Part>& out_;
    glm::mat4 frame_{1.0f};
};

// The colours a person's body is built in.
struct Outfit {
    glm::vec4 skin, shirt, legs;
};

// A person's body, about 1.6 m to the shoulders, without a head: legs, trunk
// and arms in the shape's pose (see MeshShape::Pose). Leaves the trunk's frame
// set, so a head added next follows the trunk as it rocks and falls.
void buildPerson(ModelParts& b, const Outfit& o, const MeshShape::Pose& pose);

// A model a shape's "model" field names: a function that lays out its parts
// from the shape's fields (colour, pose, wheels).
struct ShapeModel {
    using Build = void (*)(ModelParts&, const MeshShape&);
    std::string name;
    Build build = nullptr;
    // Above 0 for a car: the radius its wheels roll on as the object moves.
    float wheelRadius = 0.0f;
};

// Every model by name. The engine adds its own (car, building, arrow) and the
// game the people of its city, each from its register function, before any
// scene is read; a scene naming a model no one added fails to load with an
// error naming the object and the field.
class ShapeModels {
public:
    // A second add of a name keeps the first.
    const ShapeModel& add(const std::string& name, ShapeModel::Build build,
                          float wheelRadius = 0.0f);
    const ShapeModel* find(const std::string& name) const;
    // Sorted, for error messages.
    std::vector<std::string> names() const;

private:
    std::map<std::string, std::unique_ptr<ShapeModel>> byName_;
};

// The process's models, like types().
ShapeModels& shapeModels();

}  // namespace ct
