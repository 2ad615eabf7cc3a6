#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace ct {

struct ShapeModel;

// A visible shape: one primitive, or a model built from primitives (cars,
// people, buildings) by a builder registered under the model's name (see
// ShapeModels.h). Pure data, so headless runs load and step it too; the
// window draws what parts() returns.
class MeshShape : public Component {
public:
    enum class Primitive { Box, Sphere, Capsule, Cylinder, Plane };
    // Surface patterns drawn by the renderer from the part's size in metres.
    enum class Pattern { None, Windows, Grid, Road };

    Primitive primitive = Primitive::Box;
    const ShapeModel* model = nullptr;  // none: the primitive alone
    Pattern pattern = Pattern::None;
    // Primitives: box edges, sphere/capsule/cylinder diameter (x, z) and
    // height (y), plane extent (x, z), in metres. A model scales the space its
    // parts are laid out in by it (a building's is a unit footprint).
    glm::vec3 size{1.0f};
    glm::vec3 offset{0.0f};  // local centre of the shape
    // Primitives: the colour. Models read it as they choose (a car's paint).
    glm::vec4 color{1.0f};
    float emission = 0.0f;  // 0 lit by the sun, 1 shows its own colour at night too
    bool castShadows = true;

    // Models with wheels (cars) only: wheel roll (radians) and front wheel
    // steer (degrees), kept up to date from the car's own motion while on show.
    float wheelSpin = 0.0f;
    float wheelSteer = 0.0f;

    // People only: how the body stands, each 0 to 1 but the stride (radians
    // of the walking cycle); set each frame by whatever animates the person.
    struct Pose {
        float stride = 0.0f;
        float swing = 0.0f;   // how far the limbs swing: 0 standing, 1 running
        float aim = 0.0f;     // both arms forward
        float punch = 0.0f;   // right arm out
        float flinch = 0.0f;  // trunk rocked back
        float fall = 0.0f;    // 1 lying on his back
        bool operator==(const Pose&) const = default;
    };
    Pose pose;

    struct Part {
        Primitive primitive = Primitive::Box;
        Pattern pattern = Pattern::None;
        glm::mat4 local{1.0f};  // unit primitive -> object space
        glm::vec3 size{1.0f};   // metres along the part's axes, for patterns
        glm::vec4 color{1.0f};
        float emission = 0.0f;
    };

    static void reflect(TypeBuilder<MeshShape>& t);

    void onEnable() override;
    void onDisable() override;
    // Models with wheels: turns them by the motion since the last call.
    void rollWheels(float dt);

    // The primitives that make up the shape, relative to the object.
    std::vector<Part> parts() const;
    // The same, rebuilt only when a field that shapes them has changed.
    const std::vector<Part>& cachedParts() const;
    // Box around every part in object space: centre and half size.
    void bounds(glm::vec3& center, glm::vec3& extents) const;

    // A part placed in the world.
    struct WorldPart {
        Part part;
        glm::vec3 size{1.0f};    // metres along the part's axes in the world, for patterns
        glm::mat4 model{1.0f};   // unit primitive -> world
        glm::mat3 normal{1.0f};  // for normals: inverse transpose of the model's turn and scale
        glm::vec3 centre{0.0f};
        float radius = 0.0f;    // of a sphere round the part
        bool mirrored = false;  // turned inside out by a negative scale
    };
    // The parts in the world, rebuilt only when the object (or a parent)
    // moved or the shape changed since the last call.
    const std::vector<WorldPart>& worldParts() const;
    // The engine frame in which worldParts() last had to be rebuilt.
    uint64_t lastMovedFrame() const { return movedFrame_; }
    // The engine frame in which worldParts() was first built.
    uint64_t placedFrame() const { return placedFrame_; }

    static const char* primitiveName(Primitive p);
    // The model's name, "none" for a plain primitive.
    const std::string& modelName() const;
    static const char* patternName(Pattern p);

private:
    struct Key {
        Primitive primitive;
        const ShapeModel* model;
        Pattern pattern;
        glm::vec3 size, offset;
        glm::vec4 color;
        float emission, wheelSpin, wheelSteer;
        Pose pose;
        bool operator==(const Key&) const = default;
    };
    Key key() const;

    mutable std::vector<Part> cache_;
    mutable Key cacheKey_{};
    mutable bool cached_ = false;
    mutable unsigned partsVersion_ = 0;  // bumped with every rebuild of cache_
    mutable std::vector<WorldPart> world_;
    mutable unsigned worldTransform_ = 0, worldParts_ = 0;
    mutable bool worldCached_ = false;
    mutable uint64_t movedFrame_ = 0, placedFrame_ = 0;
    glm::vec3 lastPosition_{0.0f};
    float lastYaw_ = 0.0f;
    bool tracked_ = false;
};

// Scene files name shapes, models and patterns by word, not by number.
template <>
struct FieldTraits<MeshShape::Primitive> {
    static const char* name() { return "primitive"; }
    static void load(MeshShape::Primitive& v, const Json& j, RefResolver&);
    static void save(const MeshShape::Primitive& v, Json& out);
};
// A model by its registered name; "none" is no model.
template <>
struct FieldTraits<const ShapeModel*> {
    static const char* name() { return "model"; }
    static void load(const ShapeModel*& v, const Json& j, RefResolver&);
    static void save(const ShapeModel* const& v, Json& out);
};
template <>
struct FieldTraits<MeshShape::Pattern> {
    static const char* name() { return "pattern"; }
    static void load(MeshShape::Pattern& v, const Json& j, RefResolver&);
    static void save(const MeshShape::Pattern& v, Json& out);
};

}  // namespace ct
