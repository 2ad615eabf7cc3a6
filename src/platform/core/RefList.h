#pragma once
#include <string>
#include <vector>

#include "platform/core/Ref.h"

namespace ct {

// Element `i` of a list of references set where the scene is built. A list
// too short for the index is the same scene fault as an unset reference: an
// error line naming the class and the field, never a crash.
template <class T>
T& refAt(const std::vector<Ref<T>>& list, int i, const char* owner, const char* field) {
    if (i < 0 || static_cast<size_t>(i) >= list.size())
        throw MissingReference(owner, std::string(field) + "[" + std::to_string(i) + "]");
    return list[static_cast<size_t>(i)].require();
}

}  // namespace ct
