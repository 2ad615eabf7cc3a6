#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace ct {

// A row of UI elements that closes up when some are hidden: the shown
// members stand `spacing` canvas units apart (centre to centre), the row
// centred on x = `centerX` of their parent, in the order listed. Their y
// stays as the scene put it. A panel whose buttons depend on the level (no
// "Next" after the last one) so shows no empty slot.
class RowLayout : public Component {
public:
    std::vector<Ref<GameObject>> members;
    float spacing = 300.0f;
    float centerX = 0.0f;

    static void reflect(TypeBuilder<RowLayout>& t);

    void onEnable() override { arrange(); }
    void lateUpdate() override { arrange(); }
    // Places the shown members now.
    void arrange();
};

}  // namespace ct
