#pragma once
#include <cstddef>
#include <cstdint>

namespace ct {

// FNV-1a over bytes: the one mixing step the run digests are built on.
struct Fnv1a {
    static constexpr uint64_t kOffset = 14695981039346656037ull;
    static constexpr uint64_t kPrime = 1099511628211ull;
    uint64_t h = kOffset;
    void byte(unsigned char c) {
        h ^= c;
        h *= kPrime;
    }
    void bytes(const void* p, size_t n) {
        const auto* c = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) byte(c[i]);
    }
};

}  // namespace ct
