#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace ct {

// Three arrows that light one after another in a loop, pointing the way.
class DirectionArrowAnim : public Component {
public:
    std::vector<Ref<GameObject>> Arrows;
    float interval = 0.7f;

    static void reflect(TypeBuilder<DirectionArrowAnim>& t);
    void start() override;
    void one();
    void two();
    void three();

private:
    void showOnly(int index, const char* next);
};

}  // namespace ct
