#pragma once
#include <string>
#include <vector>

#include "platform/core/ClickBinding.h"
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace ct {

class Animator;

// A scene event on animation state: once every listed controller has held a
// bool parameter true for `holdTime` seconds of game time, the calls in
// `onAllSet` are made (a throw that has run its course, a group all down).
// A controller whose object is gone counts as set. With `once` the calls
// are made a single time; otherwise again after the condition has broken.
class ParameterWatch : public Component {
public:
    std::vector<Ref<Animator>> animators;
    std::string parameter = "isDead";
    float holdTime = 0.0f;
    bool once = true;
    std::vector<ClickBinding> onAllSet;

    static void reflect(TypeBuilder<ParameterWatch>& t);

    void update() override;
    bool fired() const { return fired_; }

private:
    bool allSet() const;
    double since_ = -1.0;
    bool fired_ = false;
    bool armed_ = true;
};

}  // namespace ct
