#pragma once
#include <gtest/gtest.h>
#include <glm/glm.hpp>

namespace ct::test {

// Fails, showing both points, when `a` and `b` lie further apart than `tol`.
inline void expectNear(glm::vec3 a, glm::vec3 b, float tol = 1e-3f) {
    EXPECT_LT(glm::distance(a, b), tol) << "(" << a.x << ", " << a.y << ", " << a.z << ") vs ("
                                        << b.x << ", " << b.y << ", " << b.z << ")";
}

}  // namespace ct::test
