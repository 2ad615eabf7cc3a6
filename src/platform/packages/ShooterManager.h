#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace ct {

class AudioSource;
class ShooterWeapon;

// The shooting side of a shooter character: which weapon object sits in the
// right hand, the always-aim switch, and firing the held weapon along the aim
// (the aim camera's view when one is set, else the character's facing).
// Unarmed, the attack is a punch: the fist's `hitBox` object is shown only
// for the blow's short window, so its touch counts once per punch.
//
// The aim is forgiving, as a chase camera gives no sights: a shot goes to
// the nearest foe (tagged `meleeAssistTag`, still standing) within
// `aimAssistAngle` of his facing, else of where the player looks (the
// `lookCamera`'s view along the ground, when one is set), within the gun's
// range, and turns him to that foe. While the player steers that view (its
// on-foot camera looked round in the last few seconds), the view's foe is
// taken before the one he faces: a hero standing still keeps his facing while
// the mouse turns the view onto another man. With an automatic gun in hand, holding `triggerKey`
// keeps firing as long as that key would press the attack button (the HUD is up).
class ShooterManager : public Component {
public:
    static void reflect(TypeBuilder<ShooterManager>& t);

    // Puts a weapon object in the right hand (made a child of `rightHand`,
    // placed at its own local offset); an object without a ShooterWeapon
    // (the bare fists) leaves the character unarmed.
    void setRightHandWeapon(GameObject* weapon);
    ShooterWeapon* currentWeapon() const { return weapon_.get(); }
    GameObject* heldObject() const { return held_.get(); }

    bool shoot();
    bool reload();
    // Shoots with a gun in hand, punches without one; false when neither happened.
    bool attack();
    bool punch();
    bool isPunching() const;
    void setAlwaysAim(bool on) { alwaysAim = on; }
    bool isAiming() const;

    void update() override;

    bool alwaysAim = false;
    float aimHoldTime = 1.0f;  // stays aimed this long after a shot
    Ref<GameObject> rightHand;
    Ref<GameObject> aimCamera;
    Ref<GameObject> lookCamera;   // the player's view; optional
    float chestHeight = 1.4f;     // shots start here when there is no aim camera
    Ref<GameObject> hitBox;       // the fist's blow volume, hidden between punches
    Ref<AudioSource> punchSound;  // optional
    float punchDelay = 0.12f;     // wind-up before the fist is live
    float punchTime = 0.15f;      // how long it stays live
    float punchCooldown = 0.45f;  // from one punch to the next
    // A punch turns him to the nearest object with this tag within this range,
    // so a blow thrown near a foe lands on him.
    std::string meleeAssistTag = "Enemy";
    float meleeAssistRange = 2.5f;
    float aimAssistAngle = 15.0f;  // degrees either side; 0 shoots straight
    float aimAssistHeight = 1.1f;  // aimed at this height on the foe
    // Unarmed people a job sends him after, who carry no foe tag; counted
    // while they are in play.
    std::vector<Ref<GameObject>> aimAssistAlso;
    std::string triggerKey;  // an input key name; empty: no held fire

private:
    void turnToNearestFoe();
    // The foe a shot from `origin` along `dir` is given to, or null.
    const GameObject* assistedTarget(const glm::vec3& origin, const glm::vec3& dir,
                                     float range) const;
    Ref<ShooterWeapon> weapon_;
    Ref<GameObject> held_;
    double aimUntil_ = -1.0;
    double punchStart_ = -1.0;
};

}  // namespace ct
