// The hub's vehicle side: the enter and exit buttons and the swaps they
// schedule. Which car is entered is decided by the traffic car that claims
// the request (city/Traffic, city/HijackTraffic).
#include <glm/gtc/quaternion.hpp>

#include "city/StraightTraffic.h"
#include "city/Traffic.h"
#include "mission/GamePlayManager.h"
#include "platform/core/Engine.h"
#include "platform/packages/CarCamera.h"
#include "platform/packages/CarController.h"
#include "platform/packages/SplineFollower.h"
#include "platform/physics/Rigidbody.h"
#include "state/GameConstants.h"
#include "state/Tags.h"

namespace ct {

using GC = GameConstants;

namespace {
template <class T>
T& part(GameObject& car, const char* what) {
    if (T* t = car.getComponent<T>()) return *t;
    throw MissingReference("GamePlayManager", std::string("activeCar.") + what);
}
}  // namespace

void GamePlayManager::reflectVehicles(TypeBuilder<GamePlayManager>& t) {
    t.method("enterCarCheck", &GamePlayManager::enterCarCheck)
        .method("exitCarCheck", &GamePlayManager::exitCarCheck)
        .method("enterCar", &GamePlayManager::enterCar)
        .method("exitCar", &GamePlayManager::exitCar);
}

void GamePlayManager::enterCarCheck() {
    fadeIn(1.5f);
    GC::enterCarCheck = true;
    // The claiming car answers after 1 s, so activeCar is set by then.
    invoke("enterCar", 2.0f);
}

void GamePlayManager::exitCarCheck() {
    fadeIn(1.5f);
    invoke("exitCar", 1.0f);
}

void GamePlayManager::enterCar() {
    GameObject& car = *activeCar;
    // Everything the swap needs is looked up first, so a car that lacks a
    // part is reported without leaving the player half inside it.
    auto& straight = part<StraightTraffic>(car, "StraightTraffic");
    auto& path = part<SplineFollower>(car, "SplineFollower");
    auto& drive = part<CarController>(car, "CarController");
    auto& body = part<Rigidbody>(car, "Rigidbody");
    auto* cam = carCam->getComponent<CarCamera>();
    if (!cam) throw MissingReference("GamePlayManager", "carCam.CarCamera");
    GameObject& hero = *player;

    straight.setEnabled(false);
    path.pause(0.0f);
    path.stop();
    path.setEnabled(false);
    drive.setEnabled(true);
    drive.canControl = true;
    body.setKinematic(false);
    mainCam->setActive(false);
    hero.setActive(false);
    playerControls->setActive(false);
    hero.setParent(&car);
    hero.transform().setRotation(car.transform().rotation());
    carCam->setActive(true);
    carControls->setActive(true);
    cam->setTarget(&car);
    enterCarBtn->setActive(false);
    exitCarBtn->setActive(true);
    // A car without a Traffic script (a HijackTraffic car) is never the mission's car.
    if (auto* t = car.getComponent<Traffic>(); t && t->isLevelCar && !levelCarCheck) {
        levelCarCheck = true;
        gameControl();
    }
    mapArrow->setParent(&car);
    car.setTag(tags::Player);
}

void GamePlayManager::exitCar() {
    GameObject& car = *activeCar;
    auto& drive = part<CarController>(car, "CarController");
    GameObject& hero = *player;

    drive.canControl = false;
    car.setTag(tags::Traffic);
    // Out of the car before he is shown: a collider that wakes under the car's
    // body becomes part of that body, and he would stay welded to it.
    hero.setParent(nullptr);
    mainCam->setActive(true);
    hero.setActive(true);
    playerControls->setActive(true);
    // Upright, facing the car's heading: only the turn about the vertical is kept.
    glm::quat r = car.transform().rotation();
    glm::quat upright(r.w, 0.0f, r.y, 0.0f);
    float len = glm::length(upright);
    hero.transform().setRotation(len > 1e-6f ? upright / len : glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    carCam->setActive(false);
    carControls->setActive(false);
    exitCarBtn->setActive(false);
    mapArrow->setParent(&hero);
}

}  // namespace ct
