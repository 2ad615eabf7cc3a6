/*
 * Finds which objects' digests changed between two sets of prints. ObjectLedger holds the last
 * digests by key: changes compares, diff only reports, and update also stores. RecordedObjects
 * takes in lists of changes through apply, by path, and firstDifference checks prints against what
 * they add up to. Hash 0 marks an object that is gone.
 */
#include "platform/replay/ObjectLedger.h"

#include <map>

namespace ct {

namespace {

// Siblings of one name share a key and a path: their digests fold together in scene order.
uint32_t fold(uint32_t was, uint32_t next) { return (was * 1000003u ^ next) | 1u; }

}  // namespace

std::vector<std::pair<uint64_t, ObjectChange>> ObjectLedger::changes(
    const std::vector<StateSketch::Print>& prints) const {
    // One digest per key, with siblings folded into it. fold sets the lowest bit, so a folded
    // digest is never 0, the mark for gone.
    std::unordered_map<uint64_t, uint32_t> now;
    std::vector<const StateSketch::Print*> order;
    now.reserve(prints.size());
    for (const StateSketch::Print& p : prints) {
        auto [it, fresh] = now.emplace(p.key, p.hash);
        if (fresh)
            order.push_back(&p);
        else
            it->second = fold(it->second, p.hash);
    }
    std::vector<std::pair<uint64_t, ObjectChange>> out;
    for (const StateSketch::Print* p : order) {
        const uint32_t h = now[p->key];
        auto was = held_.find(p->key);
        if (was == held_.end() || was->second.hash != h)
            out.push_back({p->key, {StateSketch::nameOf(*p), h}});
    }
    // Gone ones in path order, so the file is the same on every run.
    std::map<std::string, uint64_t> gone;
    for (auto& [key, held] : held_)
        if (!now.count(key)) gone.emplace(held.path, key);
    for (auto& [path, key] : gone) out.push_back({key, {path, 0}});
    return out;
}

std::vector<ObjectChange> ObjectLedger::diff(const std::vector<StateSketch::Print>& prints) const {
    std::vector<ObjectChange> out;
    for (auto& [key, c] : changes(prints)) out.push_back(std::move(c));
    return out;
}

std::vector<ObjectChange> ObjectLedger::update(const std::vector<StateSketch::Print>& prints) {
    std::vector<ObjectChange> out;
    // The list is complete before the loop starts, so held_ can be altered inside it.
    for (auto& [key, c] : changes(prints)) {
        if (c.hash == 0)
            held_.erase(key);
        else
            held_[key] = {c.path, c.hash};
        out.push_back(std::move(c));
    }
    return out;
}

void RecordedObjects::apply(const std::vector<ObjectChange>& changes) {
    for (const ObjectChange& c : changes) {
        if (c.hash == 0)
            held_.erase(c.path);
        else
            held_[c.path] = c.hash;
    }
}

std::optional<std::string> RecordedObjects::firstDifference(
    const std::vector<StateSketch::Print>& prints, bool* recorded) const {
    // Folded in the same way and order as in ObjectLedger::changes; otherwise siblings of one name
    // could seem to differ when they do not.
    std::unordered_map<std::string, uint32_t> now;
    std::vector<std::string> order;
    for (const StateSketch::Print& p : prints) {
        std::string path = StateSketch::nameOf(p);
        auto [it, fresh] = now.emplace(path, p.hash);
        if (fresh)
            order.push_back(std::move(path));
        else
            it->second = fold(it->second, p.hash);
    }
    for (const std::string& path : order) {
        auto it = held_.find(path);
        if (it == held_.end() || it->second != now[path]) {
            *recorded = it != held_.end();
            return path;
        }
    }
    std::map<std::string, uint32_t> gone;
    for (auto& [path, h] : held_)
        if (!now.count(path)) gone.emplace(path, h);
    // recorded is left unwritten when all agree.
    if (gone.empty()) return std::nullopt;
    *recorded = true;
    // The first in path order, not in hash-table order, so each run names the same object.
    return gone.begin()->first;
}

}  // namespace ct
