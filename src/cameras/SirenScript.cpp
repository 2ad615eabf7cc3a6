/*
 * Alternates two lights through a pair of methods that each set both lights and then schedule the
 * other by name.
 */
#include "cameras/SirenScript.h"

namespace ct {

namespace {
constexpr float kBlink = 0.1f;

// Checks both the index and the reference, so a list with one entry fails with an error naming
// siren[1] instead of reading past the end.
GameObject& light(const std::vector<Ref<GameObject>>& siren, size_t i) {
    if (i >= siren.size() || !siren[i])
        throw MissingReference("SirenScript", "siren[" + std::to_string(i) + "]");
    return *siren[i];
}
}  // namespace

void SirenScript::reflect(TypeBuilder<SirenScript>& t) {
    t.field("siren", &SirenScript::siren)
        .method("first", &SirenScript::first)
        .method("second", &SirenScript::second);
}

void SirenScript::start() { first(); }

void SirenScript::first() {
    light(siren, 0).setActive(true);
    light(siren, 1).setActive(false);
    invoke("second", kBlink);
}

void SirenScript::second() {
    light(siren, 0).setActive(false);
    light(siren, 1).setActive(true);
    invoke("first", kBlink);
}

}  // namespace ct
