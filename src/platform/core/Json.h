#pragma once
// The JSON binding for code that builds or reads values: loaders, parsers,
// the console. Scripts include only Reflection.h, which declares Json.
#include <nlohmann/json.hpp>

#include "platform/core/Reflection.h"

namespace ct {

// A field value as its FieldTraits saves it.
template <class T>
Json toJson(const T& v) {
    Json out;
    FieldTraits<T>::save(v, out);
    return out;
}

}  // namespace ct
