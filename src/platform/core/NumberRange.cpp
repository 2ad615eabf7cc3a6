/*
 * Checks JSON numbers before they become floats, ints or field values, and words each refusal.
 * FieldRange::check() throws, while firstOutOfRange() returns its text, both built by refusal().
 */
#include "platform/core/NumberRange.h"

#include <fmt/format.h>

#include <cfloat>
#include <climits>
#include <cmath>

#include "platform/core/Json.h"

namespace ct {

float floatOf(const Json& j) {
    if (!j.is_number()) throw FieldError("expected a number, got " + jsonKind(j));
    const double d = j.get<double>();
    // Tested as a double, before the narrowing cast could lose the evidence.
    if (!std::isfinite(d) || std::fabs(d) > double(FLT_MAX))
        throw FieldError("out of range: " + jsonKind(j) + " does not fit a float");
    return static_cast<float>(d);
}

int intOf(const Json& j) {
    // Range first: a cast of an out-of-range number is undefined, a silent wrap a wrong value.
    if (j.is_number_integer() && !j.is_number_unsigned()) {
        const auto i = j.get<int64_t>();
        if (i >= INT_MIN && i <= INT_MAX) return static_cast<int>(i);
    } else if (j.is_number_unsigned()) {
        if (j.get<uint64_t>() <= uint64_t(INT_MAX)) return static_cast<int>(j.get<uint64_t>());
    } else if (j.is_number_float()) {
        const double d = j.get<double>();
        // Whole floats pass, so 3.0 gives 3 while 3.5 is refused. NaN fails the first comparison
        // and infinity the bounds.
        if (d == std::floor(d) && d >= INT_MIN && d <= INT_MAX) return static_cast<int>(d);
    }
    throw FieldError("expected an integer, got " + jsonKind(j));
}

std::string FieldRange::refusal(const std::string& got) const {
    return fmt::format("must be from {:g} to {:g}, got {}", lo, hi, got);
}

void FieldRange::check(const Json& j) const {
    if (j.is_number()) {
        if (!holds(j.get<double>())) throw FieldError(refusal(j.dump()));
        return;
    }
    // Goes down through nested values, so one bad component refuses a whole vector. Strings,
    // booleans and null pass, as their kind is not judged here.
    if (j.is_array() || j.is_object())
        for (const Json& e : j) check(e);
}

std::string firstOutOfRange(std::initializer_list<NamedNumber> numbers) {
    for (const NamedNumber& n : numbers)
        if (!n.range.holds(n.value))
            return std::string(n.name) + " " + n.range.refusal(fmt::format("{:g}", n.value));
    return {};
}

}  // namespace ct
