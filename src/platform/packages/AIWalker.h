#pragma once
#include <vector>

#include "platform/core/CachedComponent.h"
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace ct {

class NavMeshAgent;
class ThirdPersonController;

// The AI control of a walking person: leads him from one walking target to
// the next, over the navigation mesh when he has a NavMeshAgent, else with
// the character mover (ThirdPersonController with its input off) in a straight
// line. With no targets and a `wanderRadius`, he strolls from one random
// street-level spot of the navigation mesh within that radius to the next.
// Switching it off stops the person where he stands.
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
    float wanderRadius = 0.0f;  // metres; 0: stand when there is no target

private:
    ThirdPersonController* mover();
    NavMeshAgent* agent();
    void arrived();
    void wander(NavMeshAgent& nav);
    int index_ = 0;
    GameObject* heading_ = nullptr;  // the target the agent was last sent to
    Ref<GameObject> override_;
    bool done_ = false;
    bool strolling_ = false;  // on the way to a random spot
    CachedComponent<ThirdPersonController> mover_;
    CachedComponent<NavMeshAgent> agent_;
};

}  // namespace ct
