#pragma once
#include <string>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace ct {

// The on-foot camera. It looks where the player looks, not where the hero
// faces: it turns only by the look input (the mouse while the window holds
// it or while the secondary button is held, a pad's right stick), so walking
// and turning the hero round leave the view alone. After a few seconds
// without look input, while the stick is held mostly forward, it swings
// gently round to the way he actually goes (along a wall he slides on).
//
// It never ends inside a wall, a car, a person or the hero: a sphere swept
// from his head out to its place stops it in front of what is in the way;
// where that leaves it too close to him it climbs over his head instead. Each
// time it is switched on it starts behind him.
class ThirdPersonCamera : public Component {
public:
    static void reflect(TypeBuilder<ThirdPersonCamera>& t);
    void onEnable() override;
    void lateUpdate() override;

    float yaw() const { return yaw_; }
    float pitch() const { return pitch_; }
    // Whether the player steers the view: looked round (or the view was put
    // behind him) within the last recenterDelay seconds.
    bool beingAimed() const { return idle_ < recenterDelay; }
    // Puts the camera behind the target at once, level with the default pitch.
    void snapBehind();

    Ref<GameObject> target;
    float distance = 3.5f;
    float height = 1.6f;        // pivot above the hero's feet
    float rightOffset = 0.4f;   // over the right shoulder
    float sensitivity = 3.0f;   // degrees per unit of pointer axis (0.1 per pixel dragged)
    float stickSpeed = 150.0f;  // degrees per second at full look stick
    float minPitch = -30.0f;
    float maxPitch = 60.0f;
    float startPitch = 12.0f;
    float wallMargin = 0.3f;     // radius of the sphere kept clear round the camera
    float minDistance = 1.2f;    // closest it comes to the pivot before rising over him
    float riseHeight = 1.0f;     // how far over his head it climbs with no room behind him
    float riseTilt = 20.0f;      // degrees it then looks further down
    float recenterDelay = 3.0f;  // seconds without look input before it swings round
    float recenterRate = 0.8f;   // share of the way turned per second when it does
    int lookButton = 1;
    // The mouse turns the view without a button while this object is shown
    // (the HUD of play), so menus and dialogue boxes keep a free cursor.
    Ref<GameObject> mouseLookWhile;
    bool mouseLook = true;
    std::string lookAxisX = "Mouse X";
    std::string lookAxisY = "Mouse Y";
    std::string stickAxisX = "Look X";
    std::string stickAxisY = "Look Y";
    std::string moveAxisX = "Horizontal";
    std::string moveAxisY = "Vertical";

private:
    // How far from `from` a sphere of wallMargin gets along `dir` within `len`.
    float clearance(const glm::vec3& from, const glm::vec3& dir, float len) const;
    void recenter(float dt, bool looked);

    float yaw_ = 0.0f;
    float pitch_ = 12.0f;
    float shownPitch_ = 12.0f;  // pitch_ or steeper while hemmed in
    float shownLift_ = 0.0f;    // metres over the pivot while hemmed in
    float shownDistance_ = 0.0f;
    float idle_ = 0.0f;  // seconds since the last look input
    glm::vec3 lastTarget_{0.0f};
    bool snap_ = true;
};

}  // namespace ct
