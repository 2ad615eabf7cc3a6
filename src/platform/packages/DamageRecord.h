#pragma once
#include <string>

#include <glm/glm.hpp>

#include "platform/core/Reflection.h"

namespace ct {

class GameObject;

// One hit as the shooter characters pass it around: how much, what kind, and
// (filled in when it lands) who dealt it and where.
struct DamageRecord {
    int damageValue = 10;
    std::string damageType = "bullet";
    GameObject* sender = nullptr;  // not kept beyond the hit
    glm::vec3 hitPosition{0.0f};

    static DamageRecord fromJson(const Json& j);
    Json toJson() const;
};

template <>
struct FieldTraits<DamageRecord> {
    static const char* name() { return "damage"; }
    static void load(DamageRecord& v, const Json& j, RefResolver&) {
        v = DamageRecord::fromJson(j);
    }
    static void save(const DamageRecord& v, Json& out);
};

}  // namespace ct
