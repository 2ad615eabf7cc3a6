#pragma once
#include <vector>

#include "platform/core/Engine.h"

namespace ct {

// Turns its object to face a target every frame (the direction arrow).
// Besides one site at a time it can lead to a group of people to fight: then
// the target is whichever of them still standing is nearest the hero, and
// once none is, the site it led to before them.
class MyLookAt : public Component {
public:
    Ref<GameObject> target;

    static void reflect(TypeBuilder<MyLookAt>& t);
    void update() override;

    // A site to go to (a meeting point, the level's car): leads there from
    // now on, and forgets the people it led to.
    void pointAt(GameObject& site);
    // One more person to fight; `hero` is whom "nearest" is measured from.
    void addFoe(GameObject& foe, GameObject& hero);
    // The nearest of the people to fight who is still standing, or null.
    GameObject* nearestFoe() const;
    // Whom the arrow leads to now: the nearest foe standing, else the site
    // it led to before them, else the target as set. Kept up while the arrow
    // is switched off too, for the HUD's guide.
    GameObject* lead();
    // Someone dead or dying (his animator says so), gone or switched off.
    static bool isDown(const GameObject& person);

private:
    std::vector<Ref<GameObject>> foes_;
    Ref<GameObject> hero_;
    Ref<GameObject> site_;
};

}  // namespace ct
