#pragma once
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
    bool isActiveAndEnabled() const;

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

private:
    GameObject* owner_ = nullptr;
    const TypeInfo* type_ = nullptr;
    bool enabled_ = true;
};

}  // namespace ct
