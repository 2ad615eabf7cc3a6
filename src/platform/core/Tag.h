#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ct {

// A tag name interned once: two tags compare as two numbers. Every name a
// scene file, the console or a script gives gets its number on first use and
// keeps it for the run.
class Tag {
public:
    Tag() = default;  // "Untagged"
    explicit Tag(std::string_view name);
    // The tag of that name if anything ever carried it (a search for a name
    // never given need not add it).
    static std::optional<Tag> existing(std::string_view name);

    const std::string& name() const;
    bool operator==(Tag o) const { return id_ == o.id_; }
    bool operator!=(Tag o) const { return id_ != o.id_; }

private:
    uint32_t id_ = 0;
};

}  // namespace ct
