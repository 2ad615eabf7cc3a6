#pragma once
#include <string>
#include <vector>

#include "CityGenerator.h"

namespace citygen {

// Puts a generated city into a scene document without touching what other
// people wrote there: the root object named like the city's is replaced
// (or added before the HUD), and the listed objects are moved by path.
class ScenePatch {
public:
    // Returns one line per placement that could not be made.
    static std::vector<std::string> apply(Json& doc, const City& city);
    // The object at an absolute path ("/A/B"), or null; `parentOffset` gets
    // the sum of its parents' positions.
    static Json* find(Json& doc, const std::string& path, glm::vec3* parentOffset = nullptr,
                      bool* parentRotated = nullptr);
};

}  // namespace citygen
