#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/anim/AnimatorParameters.h"
#include "platform/core/CachedComponent.h"
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace ct {

class Animation;

enum class AvatarIKGoal { LeftHand = 0, RightHand = 1 };

// An animation controller: named bool, int, float and trigger parameters, a
// playback speed, ordered states that pick the clip an Animation on the same
// object plays, and hand goals set in the inverse-kinematics pass.
//
// The IK pass runs in the engine's animation pass: goal weights start each
// frame at 0, then every component on this object that reflects a method
// "onAnimatorIK" (int layer) is called to set goals, then the hand objects
// (`rightHand`, `leftHand`) are moved towards them by their weights.
class Animator : public Component {
public:
    struct IKGoal {
        glm::vec3 position{0.0f};
        glm::quat rotation{1, 0, 0, 0};
        float positionWeight = 0.0f;
        float rotationWeight = 0.0f;
    };

    static void reflect(TypeBuilder<Animator>& t);

    // Parameters. Setting a name the controller does not have yet adds it;
    // setting one of another kind is an error line and changes nothing.
    void setBool(const std::string& name, bool value);
    bool getBool(const std::string& name) const;
    void setInteger(const std::string& name, int value);
    int getInteger(const std::string& name) const;
    void setFloat(const std::string& name, float value);
    float getFloat(const std::string& name) const;
    void setTrigger(const std::string& name);
    void resetTrigger(const std::string& name);
    bool hasParameter(const std::string& name) const;
    // The console's `param.NAME`: the value as JSON, null when there is no such parameter.
    Json getParam(const std::string& name) const;
    // Writes a parameter from JSON (bool, number); false with `error` set when it does not fit.
    bool setParam(const std::string& name, const Json& value, std::string* error = nullptr);

    // Hand goals, meant to be set from an "onAnimatorIK" handler.
    void setIKPosition(AvatarIKGoal goal, const glm::vec3& position);
    void setIKRotation(AvatarIKGoal goal, const glm::quat& rotation);
    void setIKPositionWeight(AvatarIKGoal goal, float weight);
    void setIKRotationWeight(AvatarIKGoal goal, float weight);
    glm::vec3 getIKPosition(AvatarIKGoal goal) const { return goals_[index(goal)].position; }
    float getIKPositionWeight(AvatarIKGoal goal) const {
        return goals_[index(goal)].positionWeight;
    }
    // The goal as the last IK pass applied it.
    const IKGoal& appliedIK(AvatarIKGoal goal) const { return applied_[index(goal)]; }

    std::string currentState() const;

    void awake() override;

    // The animation pass (AnimSystem): undo last frame's hand placement, pick
    // the state, and after the clips have moved, place the hands.
    void restoreHands();
    // The Animation on the same object that plays the states' clips, or null.
    Animation* animation();
    void updateState(Animation* anim);
    void runIKPass();

    // Fields.
    float speed = 1.0f;
    AnimatorParameters parameters;
    std::vector<AnimatorStateRule> states;
    bool ikPass = true;
    Ref<GameObject> rightHand;
    Ref<GameObject> leftHand;

private:
    static int index(AvatarIKGoal g) { return g == AvatarIKGoal::RightHand ? 1 : 0; }
    AnimatorParameter* find(const std::string& name, AnimatorParameter::Kind kind, bool create);
    const AnimatorParameter* peek(const std::string& name, AnimatorParameter::Kind kind) const;
    bool holds(const AnimatorStateRule& rule) const;
    void checkStates();

    struct HandPose {
        bool placed = false;
        glm::vec3 restPosition{0.0f}, placedPosition{0.0f};
        glm::quat restRotation{1, 0, 0, 0}, placedRotation{1, 0, 0, 0};
    };

    IKGoal goals_[2];
    IKGoal applied_[2];
    HandPose hands_[2];
    int state_ = -1;
    bool warnedNoAnimation_ = false;
    CachedComponent<Animation> animation_;
    // Whether any component here has a hand-goal callback, as of this component version.
    unsigned ikVersion_ = ~0u;
    bool ikHandlers_ = false;
};

}  // namespace ct
