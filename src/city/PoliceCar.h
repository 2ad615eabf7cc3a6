#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace ct {

class GamePlayManager;
class NavMeshAgent;

// A police or SWAT car: drives to the hero over the navigation mesh,
// refreshing its destination every 2 s, and once within 7 m of him drops its
// two officers at its drop points and is removed 6 s later. A car that comes
// up behind another of the pursuit, nearer the hero, waits behind it.
class PoliceCar : public Component {
public:
    Ref<NavMeshAgent> navAgent;
    Ref<GamePlayManager> gpm;  // found at start
    bool oneTimeCheck = false;
    Prefab policeMan;
    std::vector<Ref<GameObject>> policeMenPOS;
    Ref<GameObject> police1;
    Ref<GameObject> police2;

    static void reflect(TypeBuilder<PoliceCar>& t);

    void start() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;
    void setDestination();

private:
    GameObject* dropAt(size_t point);
    bool blockedAhead() const;
    bool held_ = false;
};

}  // namespace ct
