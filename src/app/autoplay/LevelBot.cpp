#include "app/autoplay/LevelBot.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

#include "app/autoplay/TruckJob.h"
#include "cameras/MyLookAt.h"
#include "mission/DialogScript.h"
#include "mission/GamePlayManager.h"
#include "mission/Levels.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/nav/NavMesh.h"
#include "platform/packages/CarController.h"
#include "platform/packages/RaycastIgnoring.h"
#include "platform/packages/ThirdPersonController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Minimap.h"
#include "platform/ui/MinimapMarker.h"
#include "platform/ui/UiSystem.h"
#include "state/GameConstants.h"

namespace ct {

namespace {
constexpr float kReadTime = 0.4f;  // seconds a box stays up before the bot confirms it
bool shown(GameObject* o) { return o && o->activeInHierarchy(); }
// Somewhere under an object named "Tutorial" (the first-time hints).
bool insideTutorial(const GameObject& o) {
    for (const GameObject* p = o.parent(); p; p = p->parent())
        if (p->name() == "Tutorial") return true;
    return false;
}

float signedAngle(glm::vec2 from, glm::vec2 to) {
    return std::atan2(from.x * to.y - from.y * to.x, glm::dot(from, to));
}
}  // namespace

glm::vec3 LevelBot::heroPosition() const {
    // Where the camera and the minimap follow him: on foot, or in the car he
    // drives, which carries him.
    return gpm_ && gpm_->player ? gpm_->player->transform().position() : glm::vec3(0.0f);
}

float LevelBot::detourTime(const GameObject& site, const GameObject* job, float stay,
                           bool driving) const {
    // To the site, the stay there, and on to the job from there instead of from here.
    const float pace = driving ? kDrivePace : kWalkPace;
    const glm::vec2 me = flat(heroPosition()), at = flat(site.transform().position());
    const glm::vec2 there = job ? flat(job->transform().position()) : me;
    return (glm::length(at - me) + glm::length(there - at) - glm::length(there - me)) / pace + stay;
}

Minimap* LevelBot::mapOnScreen() const {
    Minimap* m = map_.get();
    return m && m->gameObject().activeInHierarchy() ? m : nullptr;
}

bool LevelBot::isDown(const GameObject& o) {
    const auto* a = o.getComponent<Animator>();
    return a && a->getBool("isDead");
}

bool LevelBot::seeScreen() {
    // One player per scene: the runner makes a new one after every load.
    if (!gpm_) {
        gpm_ = engine().findObjectOfType<GamePlayManager>();
        ds_ = engine().findObjectOfType<DialogScript>();
        map_ = gpm_ && gpm_->minimap ? gpm_->minimap->getComponent<Minimap>() : nullptr;
        streets_.read();
    }
    return gpm_ && ds_;
}

bool LevelBot::pressUnder(GameObject* box) {
    for (Button* b : UiSystem::get().pressable())
        if (box && isUnder(&b->gameObject(), *box)) return UiSystem::get().press(*b);
    return false;
}

void LevelBot::hold(float h, float v) {
    Input::get().holdAxis("Horizontal", std::clamp(h, -1.0f, 1.0f));
    Input::get().holdAxis("Vertical", std::clamp(v, -1.0f, 1.0f));
}

void LevelBot::brake(bool on) {
    if (on == braking_) return;
    braking_ = on;
    if (on)
        Input::get().keyDown("space");
    else
        Input::get().keyUp("space");
}

void LevelBot::release() {
    hold(0, 0);
    brake(false);
}

void LevelBot::stick(glm::vec2 dir, float magnitude) {
    // The stick is read in the view of the hero's camera, when he has one.
    glm::vec2 fwd(0, 1), right(1, 0);
    auto* tpc = gpm_->player ? gpm_->player->getComponent<ThirdPersonController>() : nullptr;
    if (tpc && tpc->cameraTransform) {
        glm::vec3 f = tpc->cameraTransform->transform().forward();
        if (glm::length(glm::vec2(f.x, f.z)) > 1e-3f) {
            fwd = glm::normalize(glm::vec2(f.x, f.z));
            right = {fwd.y, -fwd.x};
        }
    }
    if (glm::length(dir) > 1e-4f) dir = glm::normalize(dir) * magnitude;
    hold(glm::dot(dir, right), glm::dot(dir, fwd));
}

GameObject* LevelBot::goal(bool driving) const {
    // A level without a story to follow (the free roam): the bot does the truck job there.
    if (currentLevel().bot == BotPlan::TruckJob) return truckJobGoal(*gpm_, driving);
    GameObject* arrowTarget = nullptr;
    if (!gpm_->arrow.empty() && gpm_->arrow[0])
        if (auto* look = gpm_->arrow[0]->getComponent<MyLookAt>()) arrowTarget = look->target.get();
    const bool arrowLive = arrowTarget && arrowTarget->activeInHierarchy();
    Minimap* map = mapOnScreen();
    if (driving) {
        if (arrowLive && arrowTarget->tag() == "Finish") return arrowTarget;
        // The arrow may have turned to a dropped wad of cash: the parking
        // spot's letter on the minimap still shows the way.
        if (map)
            for (const MinimapEntry& e : map->markers())
                if (!e.isPlayer && !e.label.empty() && e.marker &&
                    e.marker->gameObject().tag() == "Finish" &&
                    e.marker->gameObject().activeInHierarchy())
                    return &e.marker->gameObject();
        return nullptr;
    }
    // A car to take: the arrow points at the level's car once it is out.
    if (arrowLive && arrowTarget->tag() == "Traffic") return arrowTarget;
    // A letter on the minimap: a meeting point (the parking spot's is for the car).
    if (map)
        for (const MinimapEntry& e : map->markers())
            if (!e.isPlayer && !e.label.empty() && e.marker &&
                e.marker->gameObject().tag() != "Finish" && !isDown(e.marker->gameObject()))
                return &e.marker->gameObject();
    if (arrowLive &&
        (arrowTarget->tag() == "dest" || (arrowTarget->tag() == "Enemy" && !isDown(*arrowTarget))))
        return arrowTarget;
    return nullptr;
}

void LevelBot::walkTo(GameObject& target) {
    const double now = engine().time();
    const glm::vec3 me = heroPosition();
    glm::vec3 at = target.transform().position();
    // A moving car is met ahead of where it is.
    if (lastGoalAt_ >= 0 && now > lastGoalAt_ + 0.2) {
        goalVelocity_ = (at - lastGoalPos_) / float(now - lastGoalAt_);
        lastGoalPos_ = at;
        lastGoalAt_ = now;
    } else if (lastGoalAt_ < 0) {
        lastGoalPos_ = at;
        lastGoalAt_ = now;
    }
    const float gap = glm::length(flat(at - me));
    if (glm::length(goalVelocity_) > 1.0f && gap > 4.0f) {
        // Get in its way: the first point of its course he can reach before
        // it does, else keep along its course.
        constexpr float kPace = 4.5f;  // m/s on foot, roads and corners counted
        glm::vec3 ahead = at + goalVelocity_ * 20.0f;
        for (float t = 0.5f; t <= 20.0f; t += 0.5f) {
            const glm::vec3 p = at + goalVelocity_ * t;
            if (glm::length(flat(p - me)) / kPace + 0.5f <= t) {
                ahead = p;
                break;
            }
        }
        at = ahead;
    }
    NavMeshHit hit;
    if (NavMesh::samplePosition(at, hit, 6.0f)) at = hit.position;
    if (now - pathAt_ > 1.0 || glm::length(at - pathGoal_) > 3.0f || corner_ >= path_.size()) {
        path_.clear();
        if (!NavMesh::calculatePath(me, at, path_)) path_ = {me, at};
        corner_ = path_.size() > 1 ? 1 : 0;
        pathGoal_ = at;
        pathAt_ = now;
    }
    while (corner_ + 1 < path_.size() && glm::length(flat(path_[corner_] - me)) < 0.8f) ++corner_;
    const glm::vec2 d = corner_ < path_.size() ? flat(path_[corner_] - me) : flat(at - me);
    if (glm::length(d) < 0.3f) {
        hold(0, 0);
        return;
    }
    // Held up by a wall corner the path cuts close: step aside, then on.
    if (now - progressAt_ > 0.6) {
        if (glm::length(flat(me - progressPos_)) < 0.3f) {
            sideUntil_ = now + 0.5;
            side_ = -side_;
            pathAt_ = -10;
        }
        progressAt_ = now;
        progressPos_ = me;
    }
    if (now < sideUntil_) {
        const glm::vec2 n = glm::normalize(d);
        stick(glm::vec2(n.y, -n.x) * side_ - n * 0.3f);
        return;
    }
    stick(d);
}

void LevelBot::drive(GameObject& car, GameObject& target) {
    const double now = engine().time();
    const glm::vec3 pos = car.transform().position();
    if (lastCarAt_ >= 0 && now > lastCarAt_) {
        const float inst = glm::length(flat(pos - lastCarPos_)) / float(now - lastCarAt_);
        speed_ = speed_ * 0.8f + inst * 0.2f;
    }
    lastCarPos_ = pos;
    lastCarAt_ = now;
    const glm::vec3 goalPos = target.transform().position();
    if (route_.empty() || glm::length(goalPos - routeGoal_) > 1.0f) {
        route_ = streets_.route(flat(pos), flat(goalPos));
        leg_ = 1;
        routeGoal_ = goalPos;
    }
    const glm::vec2 p = flat(pos);
    const float toEnd = glm::length(route_.back() - p);
    if (toEnd < 1.2f || mode_ == Mode::Parked) {
        if (mode_ != Mode::Parked) say_("parks the car and waits");
        mode_ = Mode::Parked;
        hold(0, 0);
        brake(true);
        return;
    }
    brake(false);
    // Move on along the route past the points already reached.
    while (leg_ + 1 < route_.size()) {
        const glm::vec2 a = route_[leg_ - 1], b = route_[leg_];
        const glm::vec2 ab = b - a;
        const float t = glm::dot(p - a, ab) / std::max(1e-3f, glm::dot(ab, ab));
        if (t < 1.0f && glm::length(b - p) > 4.0f) break;
        ++leg_;
    }
    // Aim at a point a little way along the route.
    const float look = 6.0f + speed_ * 0.5f;
    glm::vec2 aim = route_[leg_];
    {
        glm::vec2 from = p;
        float left = look;
        for (size_t k = leg_; k < route_.size(); ++k) {
            const float len = glm::length(route_[k] - from);
            if (len >= left) {
                aim = from + (route_[k] - from) * (left / std::max(len, 1e-3f));
                break;
            }
            left -= len;
            from = route_[k];
            aim = route_[k];
        }
    }
    glm::vec3 f3 = car.transform().forward();
    const glm::vec2 fwd =
        glm::length(flat(f3)) > 1e-3f ? glm::normalize(flat(f3)) : glm::vec2(0, 1);
    const float angle = signedAngle(fwd, aim - p);  // positive: aim is to the left
    float steer = std::clamp(-angle / glm::radians(25.0f), -1.0f, 1.0f);
    // Slow for sharp turns ahead and for the end.
    float corner = 1e9f;
    for (size_t k = leg_; k + 1 < route_.size(); ++k) {
        const glm::vec2 in = route_[k] - (k > 0 ? route_[k - 1] : p),
                        on = route_[k + 1] - route_[k];
        if (glm::length(in) < 0.1f || glm::length(on) < 0.1f) continue;
        if (std::abs(signedAngle(in, on)) > glm::radians(30.0f)) {
            corner = glm::length(route_[k] - p);
            break;
        }
    }
    float want = std::min({13.0f, 4.5f + corner * 0.35f, 1.0f + toEnd * 0.5f});
    if (std::abs(angle) > glm::radians(60.0f)) want = std::min(want, 4.0f);
    float throttle = std::clamp((want - speed_) * 0.4f, -1.0f, 1.0f);
    if (std::getenv("CROAKTOWN_AUTOPLAY_TRACE") && now - traceAt_ > 2.0) {
        traceAt_ = now;
        say_(
            fmt::format("trace: car ({:.1f}, {:.1f}) speed {:.1f} aim ({:.1f}, {:.1f}) leg {}/{} "
                        "steer {:.2f} throttle {:.2f}",
                        p.x, p.y, speed_, aim.x, aim.y, leg_, route_.size(), steer, throttle));
    }
    // Stuck against something: back off with the wheels the other way.
    if (now < reverseUntil_) {
        hold(-steer, -1.0f);
        return;
    }
    if (speed_ < 0.4f && throttle > 0.2f) {
        if (slowSince_ < 0) slowSince_ = now;
        if (now - slowSince_ > 3.0) {
            reverseUntil_ = now + 1.5;
            slowSince_ = -1;
        }
    } else {
        slowSince_ = -1;
    }
    hold(steer, throttle);
}

LevelBot::Outcome LevelBot::step() {
    if (!seeScreen()) return Outcome::Playing;
    const double now = engine().time();
    // The shop's question may come up over the complete panel.
    if (answerShop()) {
        hold(0, 0);
        return Outcome::Playing;
    }
    if (shown(gpm_->levelCompletePanel.get())) {
        release();
        return Outcome::Complete;
    }
    if (shown(gpm_->levelFailPanel.get())) {
        release();
        return Outcome::Failed;
    }
    // Boxes first: read, then confirm.
    const bool dialog = shown(ds_->dialogBox.get()), objective = shown(ds_->objBox.get());
    if (dialog && ds_->dialogText && ds_->dialogText->text != lastDialog_) {
        lastDialog_ = ds_->dialogText->text;
        say_(lastDialog_);
        boxSeenAt_ = now;
    }
    if (objective && ds_->objText && ds_->objText->text != lastObjective_) {
        lastObjective_ = ds_->objText->text;
        say_("objective: " + lastObjective_);
        // Sent after people: from here on the level's people are fought.
        beatUp_ = beatUp_ || lastObjective_.find("Beat Up") != std::string::npos;
        fightObjective_ =
            fightObjective_ || beatUp_ || lastObjective_.find("Kill") != std::string::npos;
        boxSeenAt_ = now;
    }
    if (!dialog) lastDialog_.clear();
    if (!objective) lastObjective_.clear();
    if (dialog || objective) {
        if (mode_ == Mode::OnFoot) hold(0, 0);
        if (boxSeenAt_ < 0) boxSeenAt_ = now;
        if (now - boxSeenAt_ >= kReadTime &&
            pressUnder(dialog ? ds_->dialogBox.get() : ds_->objBox.get()))
            boxSeenAt_ = -1;
        if (mode_ == Mode::Driving) brake(true);
        return Outcome::Playing;
    }
    // A few looks a second are plenty for where to go next.
    const bool look = now - lookedAt_ >= 0.25;
    if (look) {
        lookedAt_ = now;
        readClock();
        // Other notices with one button (the first-time hint): close them.
        for (Button* b : UiSystem::get().pressable())
            if (insideTutorial(b->gameObject())) {
                UiSystem::get().press(*b);
                return Outcome::Playing;
            }
    }
    if (now < waitUntil_) {
        hold(0, 0);
        return Outcome::Playing;
    }
    const bool driving = shown(gpm_->exitCarBtn.get());
    if (driving && mode_ == Mode::OnFoot) {
        say_("drives off");
        mode_ = Mode::Driving;
        route_.clear();
        speed_ = 0;
        lastCarAt_ = -1;
    }
    if (!driving) mode_ = Mode::OnFoot;
    if (driving) {
        GameObject* car = gpm_->player ? gpm_->player->parent() : nullptr;
        if (look) {
            const bool wasCooling = coolingOff_;
            goal_ = coolOff(goal(true), true);
            // Out of the garage: on to the parking spot.
            if (wasCooling != coolingOff_ && mode_ == Mode::Parked) {
                mode_ = Mode::Driving;
                route_.clear();
            }
        }
        GameObject* target = goal_.get();
        if (!car || !target) {
            hold(0, 0);
            brake(true);
            return Outcome::Playing;
        }
        if (announced_ != target->name()) {
            announced_ = target->name();
            say_("drives to " + announced_);
            if (mode_ == Mode::Parked) mode_ = Mode::Driving;  // somewhere new to drive to
        }
        drive(*car, *target);
        return Outcome::Playing;
    }
    if (!coolingOff_ && fight()) return Outcome::Playing;
    // A goal chosen before a fight may be a body by now.
    if (look || (goal_ && isDown(*goal_))) goal_ = coolOff(restock(goal(false)), false);
    GameObject* target = goal_.get();
    if (!target || !target->activeInHierarchy()) {
        hold(0, 0);
        return Outcome::Playing;
    }
    if (announced_ != target->name()) {
        announced_ = target->name();
        say_("heads for " + announced_);
        lastGoalAt_ = -1;
        goalVelocity_ = glm::vec3(0.0f);
    }
    // The button is up for whichever car has stopped for him: only the one
    // he is sent for, standing by him, will do.
    if (target->tag() == "Traffic" && shown(gpm_->enterCarBtn.get()) &&
        glm::length(flat(target->transform().position() - heroPosition())) < 7.0f) {
        say_("presses the enter button");
        hold(0, 0);
        pressUnder(gpm_->enterCarBtn.get());
        waitUntil_ = now + 2.5;
        return Outcome::Playing;
    }
    walkTo(*target);
    if (std::getenv("CROAKTOWN_AUTOPLAY_TRACE") && now - traceAt_ > 2.0) {
        traceAt_ = now;
        const glm::vec3 me = heroPosition(), at = target->transform().position();
        say_(
            fmt::format("trace: hero ({:.1f}, {:.1f}, {:.1f}) goal ({:.1f}, {:.1f}) corner {}/{} "
                        "stick ({:.2f}, {:.2f})",
                        me.x, me.y, me.z, at.x, at.z, corner_, path_.size(),
                        Input::get().getAxis("Horizontal"), Input::get().getAxis("Vertical")));
        std::string cs;
        for (auto& c : path_) cs += fmt::format(" ({:.1f}, {:.1f})", c.x, c.z);
        say_("trace: path" + cs);
    }
    return Outcome::Playing;
}

}  // namespace ct
