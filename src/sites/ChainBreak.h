#pragma once
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace ct {

// A chain that must hold: a joint on this object snapping fails the level,
// however hard it was pulled.
class ChainBreak : public Component {
public:
    static void reflect(TypeBuilder<ChainBreak>& t);
    void onJointBreak(float breakForce) override;
};

}  // namespace ct
