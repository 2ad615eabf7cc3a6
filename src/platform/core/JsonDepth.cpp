/*
 * Searches a JSON value with its own stack of nodes, stopping at the first container past the
 * limit.
 */
#include "platform/core/JsonDepth.h"

#include <utility>
#include <vector>

namespace ct {

bool jsonDeeperThan(const nlohmann::json& j, int limit) {
    std::vector<std::pair<const nlohmann::json*, int>> todo{{&j, 0}};
    while (!todo.empty()) {
        auto [node, depth] = todo.back();
        todo.pop_back();
        if (!node->is_structured()) continue;
        // With limit 1, [1] passes and [[1]] does not.
        if (depth + 1 > limit) return true;
        for (const auto& child : *node) todo.push_back({&child, depth + 1});
    }
    return false;
}

}  // namespace ct
