#pragma once
#include <memory>
#include <string>

namespace ct {

class Object;

// Shared by an object and every handle to it, so a handle can tell when its
// target is gone without owning it.
struct Life {
    Object* ptr = nullptr;
    bool alive = true;
};

// Base of game objects and components: anything a handle can point at.
class Object {
public:
    Object() : life_(std::make_shared<Life>(Life{this, true})) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() {
        life_->alive = false;
        life_->ptr = nullptr;
    }

    const std::shared_ptr<Life>& life() const { return life_; }
    bool alive() const { return life_->alive; }
    // Marks the object dead for every handle; the memory goes later.
    void kill() { life_->alive = false; }

private:
    std::shared_ptr<Life> life_;
};

}  // namespace ct
