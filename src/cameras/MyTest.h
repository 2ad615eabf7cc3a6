#pragma once
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace ct {

// Logs when its panel is shown or hidden.
class MyTest : public Component {
public:
    static void reflect(TypeBuilder<MyTest>& t);
    void onEnable() override;
    void onDisable() override;
};

}  // namespace ct
