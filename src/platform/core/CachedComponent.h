#pragma once
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace ct {

// getComponent<T>() for a script that asks every frame: the answer is kept
// until the object's components change or the one found is destroyed.
template <class T>
class CachedComponent {
public:
    CachedComponent() = default;
    // A copy belongs to another component, maybe on another object: it asks again.
    CachedComponent(const CachedComponent&) {}
    CachedComponent& operator=(const CachedComponent&) {
        ref_ = nullptr;
        version_ = ~0u;
        held_ = false;
        return *this;
    }

    T* get(const GameObject& o) {
        if (version_ != o.componentVersion() || (held_ && !ref_.get())) {
            ref_ = o.getComponent<T>();
            held_ = ref_.get() != nullptr;
            version_ = o.componentVersion();
        }
        return ref_.get();
    }

private:
    Ref<T> ref_;
    unsigned version_ = ~0u;
    bool held_ = false;
};

}  // namespace ct
