#pragma once
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/autoplay/FightPlan.h"
#include "app/autoplay/StreetMap.h"
#include "platform/core/Json.h"
#include "platform/core/Ref.h"
#include "platform/core/Reflection.h"

namespace ct {

class Button;
class GameObject;
class GamePlayManager;
class DialogScript;
class Minimap;

// A player for one level of the gameplay scene. Each frame it looks at what
// the screen shows (the boxes and their texts, the buttons, the direction
// arrow's target, the minimap's markers, where the hero or his car is) and
// answers only as a player can: the joystick axes, the on-screen buttons and
// the keys. It walks over the navigation mesh, steals the car it is sent
// for, drives it along the streets and parks it where it is asked to.
// Sent after people, it fights them (LevelBotFight.cpp): closes in over the
// navigation mesh, picks the weapon for the distance, turns and fires, and
// backs off when hurt; officers of a pursuit who come close are fought too.
// With wanted stars lit on a trip it loses the police in a cool-down garage
// when the clock allows (LevelBotPolice.cpp).
//
// With CROAKTOWN_AUTOPLAY_TRACE set in the environment it also prints, every
// two seconds of a walk, where the hero and his goal are, the stick and the
// path it follows.
class LevelBot {
public:
    enum class Outcome { Playing, Complete, Failed };
    using Say = std::function<void(const std::string&)>;

    explicit LevelBot(Say say) : say_(std::move(say)) {}
    // Call after every frame.
    Outcome step();
    // Lets go of every axis and key it holds.
    void release();

private:
    enum class Mode { OnFoot, Driving, Parked };

    bool seeScreen();
    bool pressUnder(GameObject* box);
    GameObject* goal(bool driving) const;
    void walkTo(GameObject& target);
    void drive(GameObject& car, GameObject& target);
    void stick(glm::vec2 worldDir, float magnitude = 1.0f);
    void hold(float h, float v);
    void brake(bool on);
    glm::vec3 heroPosition() const;
    // The HUD's map while it is on screen, else null.
    Minimap* mapOnScreen() const;
    // A body on the ground (a target's marker stays over it).
    static bool isDown(const GameObject& o);
    // Where `v` lies on the ground plane.
    static glm::vec2 flat(glm::vec3 v) { return {v.x, v.z}; }
    // The on-screen button whose press calls `method` (with `arg`, unless null).
    bool pressCall(const std::string& method, const Json& arg = nullptr);

    // ---- fights (LevelBotFight.cpp) ----
    struct Seen {
        GameObject* object = nullptr;
        FightPlan::Foe foe;
    };
    // False when there is no one to fight this frame.
    bool fight();
    // The foe to fight now, looked for a few times a second; says who.
    GameObject* chooseFoe();
    std::vector<Seen> foesInView() const;
    bool clearShot(const GameObject& foe) const;
    // True once `arm` is in his hand; until then presses the weapon button.
    bool holdArm(FightPlan::Arm arm);
    // Turns him towards `to` (seen from above); true once within `tolerance` radians.
    bool face(glm::vec2 to, float tolerance);
    void faceAndFire(const GameObject& foe, float distance, bool armed);
    // A grenade at a group of officers: closes in, turns and throws; false
    // when there is no group or none is due.
    bool throwAtGroup();
    float heroHealth() const;

    // ---- the police (LevelBotPolice.cpp) ----
    int starsLit() const;
    // Seconds on the level's clock, infinity when it shows none; remembers
    // the most it has shown, the level's whole time.
    float readClock();
    // Seconds a stop at `site` (staying `stay` s) adds to the way to `job`.
    float detourTime(const GameObject& site, const GameObject* job, float stay, bool driving) const;
    static constexpr float kWalkPace = 4.5f;     // m/s on foot, corners counted
    static constexpr float kDrivePace = 9.0f;    // m/s in a car through the streets
    static constexpr float kKeepForJob = 0.35f;  // of the level's time still left after a detour
    // Where to go: `job`, or the cool-down garage while stars are lit and
    // there is time for it.
    GameObject* coolOff(GameObject* job, bool driving);

    // ---- the gun shop (LevelBotShop.cpp) ----
    // True while one of the shop's panels is up and it answered it.
    bool answerShop();
    int cashOnScreen() const;
    // Where to go: `job`, or the gun store while every gun runs low and a
    // pack is within the cash on screen.
    GameObject* restock(GameObject* job);

    Say say_;
    GamePlayManager* gpm_ = nullptr;
    DialogScript* ds_ = nullptr;
    Ref<Minimap> map_;  // the HUD's map, taken from the hub
    StreetMap streets_;
    Mode mode_ = Mode::OnFoot;
    std::string lastDialog_, lastObjective_;
    double boxSeenAt_ = -1;
    double waitUntil_ = 0;
    // Walking.
    std::vector<glm::vec3> path_;
    size_t corner_ = 0;
    glm::vec3 pathGoal_{1e9f};
    double pathAt_ = -10;
    glm::vec3 lastGoalPos_{0.0f};
    double lastGoalAt_ = -1;
    glm::vec3 goalVelocity_{0.0f};
    glm::vec3 progressPos_{0.0f};
    double progressAt_ = -10, sideUntil_ = -1;
    float side_ = 1.0f;
    // Driving.
    std::vector<glm::vec2> route_;
    size_t leg_ = 0;
    glm::vec3 routeGoal_{1e9f};
    glm::vec3 lastCarPos_{0.0f};
    double lastCarAt_ = -1;
    float speed_ = 0;
    double slowSince_ = -1, reverseUntil_ = -1;
    bool braking_ = false;
    std::string announced_;
    double traceAt_ = -10;
    double lookedAt_ = -10;
    Ref<GameObject> goal_;
    // Fighting.
    bool fightObjective_ = false, beatUp_ = false;
    std::vector<Seen> seen_;
    double foesAt_ = -10;
    Ref<GameObject> foe_;
    std::string armSaid_;
    double backOffUntil_ = -10;
    double grenadeReadyAt_ = 0, throwSince_ = -1;
    FightPlan::Arm wantedArm_ = FightPlan::Arm::Fists, heldArm_ = FightPlan::Arm::Fists;
    double wantedSince_ = 0;
    bool armedOnce_ = false;
    std::string punched_;  // the last foe it said it punches
    // The police.
    int starsSeen_ = 0;
    bool decided_ = false, coolingOff_ = false;
    Ref<GameObject> garage_;
    double garageUsedAt_ = -1;
    float clockAtStart_ = 0;  // the level's time, as its clock first read
    // The gun store.
    bool shopping_ = false;
};

}  // namespace ct
