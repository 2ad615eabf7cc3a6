#include "platform/core/Random.h"

#include <cmath>

namespace ct {

int Random::range(int lo, int hi) {
    if (hi <= lo) return lo;
    // With lo 0 and hi 3 this gives 0, 1 or 2.
    return std::uniform_int_distribution<int>(lo, hi - 1)(gen_);
}

int Random::rangeInclusive(int lo, int hi) {
    if (hi <= lo) return lo;
    return std::uniform_int_distribution<int>(lo, hi)(gen_);
}

float Random::range(float lo, float hi) {
    if (hi <= lo) return lo;
    // Closed range: the top value can come out, as callers expect.
    double u = static_cast<double>(gen_() >> 11) / static_cast<double>((1ull << 53) - 1);
    return static_cast<float>(lo + (hi - lo) * u);
}

float Random::value() { return range(0.0f, 1.0f); }

// One draw a statement: the order in which a call's arguments are evaluated is the compiler's
// (GCC goes right to left, clang left to right), and a seeded run must give the same point on
// every build.
glm::vec3 Random::insideUnitSphere() {
    for (;;) {
        glm::vec3 p;
        p.x = range(-1.0f, 1.0f);
        p.y = range(-1.0f, 1.0f);
        p.z = range(-1.0f, 1.0f);
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

glm::vec2 Random::insideUnitCircle() {
    for (;;) {
        glm::vec2 p;
        p.x = range(-1.0f, 1.0f);
        p.y = range(-1.0f, 1.0f);
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

}  // namespace ct
