#pragma once
#include <nlohmann/json.hpp>

namespace ct {

// Deepest nesting any real scene, template or console value reaches is a few dozen levels;
// input nested deeper is refused before anything walks it recursively.
constexpr int kMaxJsonDepth = 256;

// True when arrays and objects in `j` nest more than `limit` levels deep. Walks without
// recursion, so any input is safe to ask about.
bool jsonDeeperThan(const nlohmann::json& j, int limit = kMaxJsonDepth);

}  // namespace ct
