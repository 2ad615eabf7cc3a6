#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace ct::math {

constexpr float kDeg2Rad = 0.017453292519943295f;
constexpr float kRad2Deg = 57.29577951308232f;

// a + b held at the ends of int instead of wrapping (cash near the top of the range).
int saturatingAdd(int a, int b);
float clamp01(float v);
float lerp(float a, float b, float t);  // t clamped to 0..1
glm::vec3 lerp(const glm::vec3& a, const glm::vec3& b, float t);
float pingPong(float t, float length);
float moveTowards(float current, float target, float maxDelta);
glm::vec3 moveTowards(const glm::vec3& current, const glm::vec3& target, float maxDelta);
// Remainder that keeps the sign of the dividend, as the game's arithmetic expects.
float signedMod(float a, float b);
int signedMod(int a, int b);
float deltaAngle(float current, float target);  // degrees, -180..180

// The zero vector gives the identity rotation.
glm::quat lookRotation(const glm::vec3& forward, const glm::vec3& up = {0, 1, 0});
float angle(const glm::quat& a, const glm::quat& b);  // degrees
glm::quat rotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees);
glm::quat slerp(const glm::quat& a, const glm::quat& b, float t);  // t clamped
glm::quat angleAxis(float degrees, const glm::vec3& axis);
float distance(const glm::vec3& a, const glm::vec3& b);

}  // namespace ct::math
