/*
 * Converts damage records to and from JSON for scene fields and saved data. Reading starts from
 * the struct's defaults, so a key left out keeps its default, while a value of the wrong kind
 * throws a FieldError.
 */
#include "platform/packages/DamageRecord.h"
#include "platform/core/Json.h"

namespace ct {

DamageRecord DamageRecord::fromJson(const Json& j) {
    DamageRecord d;
    // A bare integer is shorthand for the amount alone: 25 gives damageValue 25 and keeps the type
    // "bullet".
    if (j.is_number_integer()) {
        d.damageValue = intOf(j);
    } else if (j.is_object()) {
        if (auto v = j.find("damageValue"); v != j.end()) {
            if (!v->is_number_integer()) throw FieldError("'damageValue' must be an integer");
            d.damageValue = intOf(*v);
        }
        if (auto t = j.find("damageType"); t != j.end()) {
            if (!t->is_string()) throw FieldError("'damageType' must be a string");
            d.damageType = t->get<std::string>();
        }
    } else {
        throw FieldError(
            "expected {\"damageValue\": n, \"damageType\": \"...\"} or an integer, got " +
            jsonKind(j));
    }
    // Checked after both forms, since HealthController subtracts this value and a negative one
    // would heal.
    if (d.damageValue < 0) throw FieldError("'damageValue' must not be negative");
    return d;
}

Json DamageRecord::toJson() const {
    // The sender and hit position belong to a single hit, so they are not written.
    return {{"damageValue", damageValue}, {"damageType", damageType}};
}

void FieldTraits<DamageRecord>::save(const DamageRecord& v, Json& out) { out = v.toJson(); }

}  // namespace ct
