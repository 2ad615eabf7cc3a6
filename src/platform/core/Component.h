#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/Object.h"
#include "platform/core/Ref.h"

namespace ct {

class GameObject;
class Transform;
class Collider;
struct Collision;
struct TypeInfo;
class Coroutine;

// The callbacks a script type overrides, so that each frame pass walks only
// the components that take part in it.
namespace hook {
constexpr unsigned kStart = 1u << 0;
constexpr unsigned kUpdate = 1u << 1;
constexpr unsigned kFixedUpdate = 1u << 2;
constexpr unsigned kLateUpdate = 1u << 3;
// Each trigger callback apart: a volume that only counts entries and exits
// need not hear every step that something stays inside it.
constexpr unsigned kTriggerEnter = 1u << 4;
constexpr unsigned kTriggerStay = 1u << 5;
constexpr unsigned kTriggerExit = 1u << 6;
constexpr unsigned kTriggers = kTriggerEnter | kTriggerStay | kTriggerExit;
constexpr unsigned kCollisions = 1u << 7;  // enter, stay
constexpr unsigned kJointBreak = 1u << 8;
constexpr unsigned kAll = ~0u;
}  // namespace hook

// Something attached to a game object. Scripts override the callbacks they
// need; the engine calls them in the frame order of the design notes.
class Component : public Object {
public:
    ~Component() override = default;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    const TypeInfo& type() const { return *type_; }
    const std::string& typeName() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // Kept up to date as activation and enabling change, so reading it costs nothing.
    bool isActiveAndEnabled() const { return activeAndEnabled_ && alive(); }
    // Whether this component's type overrides any of the `hooks` callbacks.
    bool listens(unsigned hooks) const;

    // Lifecycle, in the order the engine calls them.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void fixedUpdate() {}
    virtual void lateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onApplicationQuit() {}

    // Physics callbacks.
    virtual void onTriggerEnter(Collider& other) {}
    virtual void onTriggerStay(Collider& other) {}
    virtual void onTriggerExit(Collider& other) {}
    virtual void onCollisionEnter(Collision& c) {}
    virtual void onCollisionStay(Collision& c) {}
    virtual void onJointBreak(float breakForce) {}

    // Conveniences that scripts use all the time.
    void invoke(const std::string& method, float seconds);
    void invokeRepeating(const std::string& method, float delay, float rate);
    void startCoroutine(Coroutine&& routine);
    template <class T>
    T* getComponent() const;

    // Engine bookkeeping.
    void attach(GameObject& owner, const TypeInfo& type);
    bool awoken = false;
    bool started = false;
    bool enableNotified = false;
    unsigned routineEpoch = 0;
    // Recomputes the active-and-enabled flag after its object's activation,
    // its enabling or its death changed; the engine hears of every change.
    void refreshActive();
    // Place in the engine's scene order (kUnordered until the engine lists it)
    // and whether the engine's frame passes hold it.
    static constexpr uint64_t kUnordered = ~uint64_t(0);
    uint64_t orderKey = kUnordered;
    bool inPasses = false;
    // Place in its scene's index by type (kUnindexed while in none).
    static constexpr size_t kUnindexed = ~size_t(0);
    size_t indexSlot = kUnindexed;

private:
    GameObject* owner_ = nullptr;
    const TypeInfo* type_ = nullptr;
    bool enabled_ = true;
    bool activeAndEnabled_ = false;
};

}  // namespace ct
