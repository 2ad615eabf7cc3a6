#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace ct {

// Shows `targets` exactly while `watched` carries `tag`, and hides them
// otherwise: controls of one vehicle that are on screen only while the player
// drives it (the car carries the player's tag just then).
class ShowWhileTagged : public Component {
public:
    Ref<GameObject> watched;
    std::string tag = "Player";
    std::vector<Ref<GameObject>> targets;

    static void reflect(TypeBuilder<ShowWhileTagged>& t);

    void update() override;
};

}  // namespace ct
