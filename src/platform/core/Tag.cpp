/*
 * Gives each distinct tag name a number, which is its index in one shared table, so the first new
 * name gets 1 after "Untagged" at 0.
 */
#include "platform/core/Tag.h"

#include <deque>
#include <unordered_map>

namespace ct {

namespace {

struct TagNames {
    std::deque<std::string> names{"Untagged"};  // a deque: names stay put as it grows
    std::unordered_map<std::string_view, uint32_t> ids{{names.front(), 0}};
};

TagNames& tagNames() {
    static TagNames t;
    return t;
}

}  // namespace

Tag::Tag(std::string_view name) {
    TagNames& t = tagNames();
    if (auto it = t.ids.find(name); it != t.ids.end()) {
        id_ = it->second;
        return;
    }
    id_ = uint32_t(t.names.size());
    // The map key is a view, so it must point at the string stored in the deque and not at the
    // caller's text.
    t.ids.emplace(t.names.emplace_back(name), id_);
}

std::optional<Tag> Tag::existing(std::string_view name) {
    TagNames& t = tagNames();
    auto it = t.ids.find(name);
    if (it == t.ids.end()) return std::nullopt;
    Tag out;
    out.id_ = it->second;
    return out;
}

const std::string& Tag::name() const { return tagNames().names[id_]; }

}  // namespace ct
