/*
 * Reads a material from either a bare colour array or an object with optional keys, and saves it
 * in the object form.
 */
#include "platform/anim/Material.h"
#include "platform/core/Json.h"

namespace ct {

void FieldTraits<Material>::load(Material& v, const Json& j, RefResolver&) {
    // Starts from a default Material, so keys left out get the defaults rather than the old values
    // of v, and an exception leaves v unchanged.
    Material m;
    if (j.is_array()) {
        VecTraits<4>::load(m.color, j);
    } else if (j.is_object()) {
        if (auto n = j.find("name"); n != j.end()) {
            if (!n->is_string()) throw FieldError("material 'name' must be a string");
            m.name = n->get<std::string>();
        }
        if (auto c = j.find("color"); c != j.end()) VecTraits<4>::load(m.color, *c);
        if (auto e = j.find("emission"); e != j.end()) {
            if (!e->is_number()) throw FieldError("material 'emission' must be a number");
            m.emission = floatOf(*e);
        }
    } else {
        throw FieldError(
            "expected a material {\"color\": [r, g, b, a], \"emission\": n} or a colour, got " +
            jsonKind(j));
    }
    v = m;
}

void FieldTraits<Material>::save(const Material& v, Json& out) {
    // Each name and value pair becomes an object entry, while the four colour numbers become an
    // array. A material loaded from a bare colour is thus saved as an object.
    out = Json({{"name", v.name},
                {"color", {v.color.r, v.color.g, v.color.b, v.color.a}},
                {"emission", v.emission}});
}

}  // namespace ct
