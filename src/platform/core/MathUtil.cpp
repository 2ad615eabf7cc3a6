/*
 * Small numeric helpers for motion, angles and rotations; several settle degenerate inputs, such
 * as a zero length, before they can divide by zero or yield NaN.
 */
#include "platform/core/MathUtil.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ct::math {

int saturatingAdd(int a, int b) {
    int out = 0;
    if (!__builtin_add_overflow(a, b, &out)) return out;
    // Two ints overflow only when they share a sign, so the sign of `b` tells which end was
    // passed.
    return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}
float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
glm::vec3 lerp(const glm::vec3& a, const glm::vec3& b, float t) { return a + (b - a) * clamp01(t); }

float pingPong(float t, float length) {
    if (length <= 0) return 0;
    float r = std::fmod(t, length * 2.0f);
    // `fmod` keeps the sign of `t`, so negatives are shifted up one period. With length 3, t = 4
    // gives 3 - |4 - 3| = 2, and t = -1 becomes 5 and gives 1.
    if (r < 0) r += length * 2.0f;
    return length - std::abs(r - length);
}

float moveTowards(float c, float t, float d) {
    if (std::abs(t - c) <= d) return t;
    return c + (t > c ? d : -d);
}

glm::vec3 moveTowards(const glm::vec3& c, const glm::vec3& t, float d) {
    glm::vec3 diff = t - c;
    float len = glm::length(diff);
    if (len <= d || len == 0.0f) return t;
    return c + diff / len * d;
}

float signedMod(float a, float b) { return std::fmod(a, b); }
int signedMod(int a, int b) { return b == 0 ? 0 : a % b; }

float deltaAngle(float current, float target) {
    float d = std::fmod(target - current, 360.0f);
    // Takes the short way round: from 350 to 10 the difference is -340, which becomes 20.
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return d;
}

glm::quat lookRotation(const glm::vec3& forward, const glm::vec3& up) {
    // No direction to look along (a missile whose target is itself): stay unturned
    // rather than hand NaNs to the transform.
    if (glm::dot(forward, forward) < 1e-12f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    glm::vec3 z = glm::normalize(forward);
    glm::vec3 x = glm::cross(up, z);
    if (glm::dot(x, x) < 1e-12f) {
        // Looking straight along `up`: pick any perpendicular right vector.
        x = glm::cross(glm::vec3(0, 0, 1), z);
        // Reached when `up` and `forward` both lie along Z, where the second cross product
        // vanishes too.
        if (glm::dot(x, x) < 1e-12f) x = glm::vec3(1, 0, 0);
    }
    x = glm::normalize(x);
    glm::vec3 y = glm::cross(z, x);
    glm::mat3 m(x, y, z);
    return glm::normalize(glm::quat_cast(m));
}

float angle(const glm::quat& a, const glm::quat& b) {
    // q and -q are the same rotation, hence the absolute value; the cap at 1 keeps rounding from
    // pushing `acos` out of its domain.
    float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return glm::degrees(2.0f * std::acos(d));
}

glm::quat slerp(const glm::quat& a, const glm::quat& b, float t) {
    return glm::slerp(a, b, clamp01(t));
}

glm::quat rotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) {
    float a = angle(from, to);
    if (a <= 1e-4f) return to;
    // The step is a share of the whole angle: 30 degrees allowed out of 90 gives t = 1/3.
    return glm::normalize(glm::slerp(from, to, std::min(1.0f, maxDegrees / a)));
}

glm::quat angleAxis(float degrees, const glm::vec3& axis) {
    return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

float distance(const glm::vec3& a, const glm::vec3& b) { return glm::length(a - b); }

}  // namespace ct::math
