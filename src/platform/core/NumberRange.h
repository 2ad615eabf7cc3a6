#pragma once
#include <initializer_list>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace ct {

// Numbers coming in from scene files, templates and the console pass here on
// their way into a field, so a value no field can hold is an error where it
// enters instead of an infinity or a wrapped integer deep in the game.

// A JSON number as a float: infinities, NaN and numbers beyond a float's range
// are refused (FieldError), as is anything that is not a number.
float floatOf(const nlohmann::json& j);
// A JSON number as an int: fractions and numbers beyond an int's range are refused.
int intOf(const nlohmann::json& j);

// The range a field's meaning allows (both ends included). check() refuses a
// number outside it, or any number outside it inside an array or object (a vector).
struct FieldRange {
    double lo, hi;
    void check(const nlohmann::json& j) const;
    bool holds(double v) const { return v >= lo && v <= hi; }  // false for NaN
    std::string refusal(const std::string& got) const;         // "must be from LO to HI, got ..."
};

// Ranges shared by fields of one kind (the list is in docs/reliability.md).
inline constexpr FieldRange kSizeRange{0, 1e5};        // metres: a size, radius or height
inline constexpr FieldRange kDurationRange{0, 86400};  // seconds of game time

// Numbers read from a binary file or made from settings, checked as a group:
// empty when each lies in its range, else "NAME must be from LO to HI, got V"
// for the first that does not.
struct NamedNumber {
    const char* name;
    double value;
    FieldRange range;
};
std::string firstOutOfRange(std::initializer_list<NamedNumber> numbers);

}  // namespace ct
