#pragma once
#include "platform/core/Reflection.h"

namespace ct {

// A float held between a lower and an upper bound, like a fill amount or a
// slider's value: every write is clamped, reads are plain floats.
class BoundedFloat {
public:
    BoundedFloat(float v, const float* lo, const float* hi) : lo_(lo), hi_(hi) { set(v); }
    BoundedFloat(const BoundedFloat&) = delete;

    operator float() const { return v_; }
    float get() const { return v_; }
    void set(float v) {
        const float lo = *lo_, hi = *hi_ < *lo_ ? *lo_ : *hi_;
        v_ = v < lo ? lo : (v > hi ? hi : v);
    }
    // Bounds changed: hold the value inside them again.
    void reclamp() { set(v_); }

    BoundedFloat& operator=(float v) {
        set(v);
        return *this;
    }
    // Takes the value only, clamped to this one's own bounds: safe on itself.
    // NOLINTNEXTLINE(bugprone-unhandled-self-assignment)
    BoundedFloat& operator=(const BoundedFloat& o) {
        set(o.v_);
        return *this;
    }
    BoundedFloat& operator+=(float d) {
        set(v_ + d);
        return *this;
    }
    BoundedFloat& operator-=(float d) {
        set(v_ - d);
        return *this;
    }
    BoundedFloat& operator*=(float d) {
        set(v_ * d);
        return *this;
    }

private:
    float v_ = 0.0f;
    const float* lo_;
    const float* hi_;
};

template <>
struct FieldTraits<BoundedFloat> {
    static const char* name() { return "float"; }
    static void load(BoundedFloat& v, const Json& j, RefResolver& r) {
        float f = 0.0f;
        FieldTraits<float>::load(f, j, r);
        v = f;
    }
    static void save(const BoundedFloat& v, Json& out) { FieldTraits<float>::save(v.get(), out); }
};

}  // namespace ct
