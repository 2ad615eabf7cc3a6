#pragma once
#include <string>
#include <vector>

#include "platform/core/ClickBinding.h"
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace ct {

// A scene event on a trigger volume: when a collider whose object (or a
// parent of it) carries `tag` enters, the calls in `onEnter` are made.
// With `source` set, only colliders of that object or below it count (one
// truck among all the cars that carry the player's tag while driven).
// With `once` they are made a single time per scene.
class TriggerEvent : public Component {
public:
    std::string tag = "Player";
    Ref<GameObject> source;
    bool once = true;
    std::vector<ClickBinding> onEnter;

    static void reflect(TypeBuilder<TriggerEvent>& t);

    void onTriggerEnter(Collider& other) override;
    bool fired() const { return fired_; }

private:
    bool fired_ = false;
};

}  // namespace ct
