#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace ct {

class ThirdPersonController;

// The AI control of a walking person: leads the character mover
// (ThirdPersonController with its input off) from one walking target to the
// next. Switching it off stops the person where he stands.
class AIWalker : public Component {
public:
    static void reflect(TypeBuilder<AIWalker>& t);

    void setTarget(GameObject* target);
    GameObject* currentTarget() const;

    void start() override;
    void update() override;
    void onDisable() override;

    std::vector<Ref<GameObject>> targets;
    float arriveDistance = 1.0f;
    float pace = 0.4f;  // share of the mover's full speed; under 0.5 walks
    bool randomOrder = false;
    bool loop = true;

private:
    ThirdPersonController* mover() const;
    int index_ = 0;
    Ref<GameObject> override_;
    bool done_ = false;
};

}  // namespace ct
