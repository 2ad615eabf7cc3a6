#pragma once
#include <cstdint>
#include <random>

#include <glm/glm.hpp>

namespace ct {

// The one generator of the engine, seeded so a run can be repeated.
class Random {
public:
    explicit Random(uint64_t seed = 0) : gen_(seed) {}
    void seed(uint64_t s) { gen_.seed(s); }

    int range(int minInclusive, int maxExclusive);  // max <= min gives min
    int rangeInclusive(int minInclusive, int maxInclusive);
    float range(float minInclusive, float maxInclusive);
    float value();  // 0 to 1 inclusive
    glm::vec3 insideUnitSphere();
    glm::vec2 insideUnitCircle();

private:
    std::mt19937_64 gen_;
};

}  // namespace ct
