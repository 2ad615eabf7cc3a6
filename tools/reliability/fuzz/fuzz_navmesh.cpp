// A baked navigation mesh file. The first byte chooses whether the checksum is made to match,
// so the tile checks behind it are reached as often as the checksum itself.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/nav/NavMeshData.h"

using namespace ct;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    std::vector<unsigned char> bytes(data + 1, data + size);
    if (data[0] & 1) NavMeshData::seal(bytes);
    std::string error;
    auto nav = NavMeshData::fromBytes(bytes, "Fuzzed.nav", error);
    if (!nav) return 0;
    // A loaded mesh must answer queries without reading out of bounds.
    glm::vec3 a, b;
    std::vector<glm::vec3> corners;
    bool complete = false;
    const glm::vec3 probes[] = {{0, 0, 0}, {10, 0, 10}, {-50, 0, 30}, {120, 0, -80}};
    for (const auto& p : probes) nav->samplePosition(p, 50.0f, a);
    if (nav->samplePosition(probes[1], 200.0f, a) && nav->samplePosition(probes[3], 200.0f, b))
        nav->findPath(a, b, corners, &complete);
    return 0;
}
