#pragma once
#include <string>

#include <glm/glm.hpp>

#include "platform/core/Reflection.h"

namespace ct {

// A look a shape can wear: its colour and how much it glows. In a scene file
// {"name": "warning", "color": [1, 0, 0, 1], "emission": 0.8}, or just a colour [r, g, b, a].
struct Material {
    std::string name;
    glm::vec4 color{1.0f};
    float emission = 0.0f;

    bool operator==(const Material& o) const {
        return name == o.name && color == o.color && emission == o.emission;
    }
};

template <>
struct FieldTraits<Material> {
    static const char* name() { return "material"; }
    static void load(Material& v, const Json& j, RefResolver& r);
    static void save(const Material& v, Json& out);
};

}  // namespace ct
