#pragma once
#include <cstdint>
#include <unordered_map>

class btCollisionObject;

namespace ct {

class Collider;

// The colliders the physics world knows, by the id each got when it joined.
// Contacts and events hold ids, so a collider gone meanwhile is simply not found.
class ColliderTable {
public:
    uint32_t add(Collider& c);
    void remove(uint32_t id) { byId_.erase(id); }
    Collider* lookup(uint32_t id) const {
        auto it = byId_.find(id);
        return it == byId_.end() ? nullptr : it->second;
    }
    const std::unordered_map<uint32_t, Collider*>& all() const { return byId_; }

    // The collider behind a Bullet object: its own object, or a body's shape
    // (`child`: the part of a compound, -1 when unknown).
    static Collider* colliderOf(const btCollisionObject* o, int child);

    // User indices on Bullet objects: what their user pointer is.
    static constexpr int kColliderObject = 1;  // the own object of one collider
    static constexpr int kBodyObject = 2;      // a rigid body

private:
    uint32_t nextId_ = 1;
    std::unordered_map<uint32_t, Collider*> byId_;
};

}  // namespace ct
