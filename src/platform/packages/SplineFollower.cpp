/*
 * Moves an object by distance along a table of points sampled from its waypoints. rebuild() turns
 * the waypoints into that table and keeps it until a watch, a changed source or a change of
 * looping calls for a new one. startMove() finds the distance nearest to the object, update()
 * advances it by speed and applies the loop type, and place() turns it back into a position and
 * rotation through sampleAt(). sampleAt() and nearestDistance() read the table as it stands, so
 * rebuild() has to succeed before them.
 */
#include "platform/packages/SplineFollower.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Engine.h"
#include "platform/core/MathUtil.h"

namespace ct {

namespace {

constexpr int kSamplesPerSegment = 16;

// Runs from p1 at t = 0 to p2 at t = 1, so the curve passes through the waypoints; p0 and p3 only
// shape the bend.
glm::vec3 catmullRom(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2,
                     const glm::vec3& p3, float t) {
    const float t2 = t * t, t3 = t2 * t;
    return 0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}

}  // namespace

void SplineFollower::reflect(TypeBuilder<SplineFollower>& t) {
    t.field("path", &SplineFollower::path);
    t.field("waypoints", &SplineFollower::waypoints);
    t.field("speed", &SplineFollower::speed);
    t.field("loopType", &SplineFollower::loopType);
    t.field("moveOnStart", &SplineFollower::moveOnStart);
    t.field("orientToPath", &SplineFollower::orientToPath);
    t.field("smooth", &SplineFollower::smooth);
    t.method("startMove", &SplineFollower::startMove);
    t.method("pause", &SplineFollower::pause);
    t.method("resume", &SplineFollower::resume);
    t.method("stop", &SplineFollower::stop);
    t.method("changeSpeed", &SplineFollower::changeSpeed);
    t.method("isMoving", &SplineFollower::isMoving);
    t.method("isPaused", &SplineFollower::isPaused);
}

void SplineFollower::start() {
    if (moveOnStart) startMove();
}

void SplineFollower::collectObjects(std::vector<GameObject*>& out) {
    out.clear();
    if (!waypoints.empty()) {
        for (auto& w : waypoints)
            if (GameObject* o = w.get()) out.push_back(o);
    } else if (GameObject* p = path.get()) {
        for (auto& c : p->children()) out.push_back(c.get());
    }
}

// Compares in the order collectObjects() gathers, skipping empty references alike. A follower last
// built from waypoints has a null sourcePath_, so switching to a path counts as a change.
bool SplineFollower::sameSources() const {
    if (waypoints.empty()) {
        // A path's children change only as it adopts or lets go of one: its
        // long list of corners is not walked again every frame.
        const GameObject* p = path.get();
        return p && p == sourcePath_ && p->childrenVersion() == sourceChildren_;
    }
    size_t i = 0;
    for (auto& w : waypoints)
        if (GameObject* o = w.get())
            if (i >= sources_.size() || sources_[i++] != o) return false;
    // Fewer live waypoints than before leave i short of the old count, which also means a change.
    return i == sources_.size();
}

SplineFollower::~SplineFollower() { unwatchSources(); }

// Goes through each watch's own pointer, which transformGone() clears, because a pointer in
// sources_ may outlive its object.
void SplineFollower::unwatchSources() {
    for (size_t i = 0; watches_ && i < sources_.size(); ++i)
        if (Transform* t = watches_[i].watched) t->unwatch(watches_[i]);
    watches_.reset();
}

void SplineFollower::watchSources() {
    unwatchSources();
    // A fixed array, not a growing vector, keeps each watch at one address while it is registered.
    watches_ = std::make_unique<WaypointWatch[]>(sources_.size());
    for (size_t i = 0; i < sources_.size(); ++i) {
        watches_[i].owner = this;
        watches_[i].watched = &sources_[i]->transform();
        watches_[i].watched->watch(watches_[i]);
    }
}

bool SplineFollower::collectPoints(std::vector<glm::vec3>& out) {
    out.clear();
    for (GameObject* o : sources_) out.push_back(o->transform().position());
    return out.size() >= 2;
}

bool SplineFollower::rebuild() {
    const bool closed = static_cast<LoopType>(loopType) == LoopType::Loop;
    // Waypoints rarely move: while they tell of no change, the length table
    // stands, and their scattered objects are never visited.
    if (!table_.empty() && !waypointsMoved_ && closed == closed_ && sameSources()) return true;
    // Has to come before collectObjects(), since the loop inside is bounded by the old sources_.
    unwatchSources();
    collectObjects(sources_);
    sourcePath_ = waypoints.empty() ? path.get() : nullptr;
    sourceChildren_ = sourcePath_ ? sourcePath_->childrenVersion() : 0;
    watchSources();
    waypointsMoved_ = false;
    std::vector<glm::vec3> pts;
    if (!collectPoints(pts)) {
        if (!warned_)
            logError("SplineFollower on '" + objectPath(&gameObject()) +
                     "': the path needs at least two waypoints (field 'path' or 'waypoints')");
        warned_ = true;
        // With the table empty, the next call can't take the early return and looks for waypoints
        // again.
        table_.clear();
        return false;
    }
    // A watch can fire without any position changing, for instance on a turn; equal points keep
    // the table.
    if (pts == points_ && closed == closed_ && !table_.empty()) return true;
    points_ = std::move(pts);
    closed_ = closed;
    table_.clear();
    const int n = static_cast<int>(points_.size());
    // Closed paths wrap and open ones repeat their end points. With n = 4, at(-1) is point 3 when
    // closed and point 0 when open.
    auto at = [&](int i) {
        if (closed_) return points_[((i % n) + n) % n];
        return points_[std::clamp(i, 0, n - 1)];
    };
    // Closing adds the segment from the last waypoint to the first: 4 waypoints give 4 segments
    // and 65 samples, or 3 and 49 when open.
    const int segments = closed_ ? n : n - 1;
    float total = 0.0f;
    glm::vec3 prev = points_[0];
    table_.push_back({0.0f, prev});
    for (int s = 0; s < segments; ++s) {
        for (int k = 1; k <= kSamplesPerSegment; ++k) {
            const float t = static_cast<float>(k) / kSamplesPerSegment;
            glm::vec3 p = smooth ? catmullRom(at(s - 1), at(s), at(s + 1), at(s + 2), t)
                                 : glm::mix(at(s), at(s + 1), t);
            // Sums straight chords between samples, so distances never decrease, which the binary
            // search in sampleAt() needs.
            total += glm::distance(prev, p);
            table_.push_back({total, p});
            prev = p;
        }
    }
    return total > 0.0f;
}

float SplineFollower::pathLength() {
    if (!rebuild()) return 0.0f;
    return table_.back().distance;
}

glm::vec3 SplineFollower::sampleAt(float d, glm::vec3* tangent) const {
    const float total = table_.back().distance;
    d = std::clamp(d, 0.0f, total);
    auto hi = std::lower_bound(table_.begin(), table_.end(), d,
                               [](const Sample& s, float v) { return s.distance < v; });
    // Keeps a sample on both sides of d, even at the very start. With samples at 0, 2 and 5, d = 3
    // lies between 2 and 5, so f = 1/3.
    if (hi == table_.begin()) hi = table_.begin() + 1;
    if (hi == table_.end()) hi = table_.end() - 1;
    auto lo = hi - 1;
    const float span = hi->distance - lo->distance;
    const float f = span > 0 ? (d - lo->distance) / span : 0.0f;
    if (tangent) *tangent = hi->position - lo->position;
    return glm::mix(lo->position, hi->position, f);
}

glm::vec3 SplineFollower::pointAt(float d) {
    if (!rebuild()) return transform().position();
    return sampleAt(d, nullptr);
}

// Projects p onto each chord and keeps the closest; on a tie the earlier one wins. A hit at t =
// 0.3 on a chord from 20 to 30 gives 23.
float SplineFollower::nearestDistance(const glm::vec3& p) const {
    float best = 0.0f, bestD2 = std::numeric_limits<float>::max();
    for (size_t i = 0; i + 1 < table_.size(); ++i) {
        const glm::vec3 a = table_[i].position, b = table_[i + 1].position;
        const glm::vec3 ab = b - a;
        const float len2 = glm::dot(ab, ab);
        // Coinciding waypoints give chords of no length, which would otherwise divide by zero.
        const float t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
        const glm::vec3 q = a + ab * t;
        const float d2 = glm::dot(p - q, p - q);
        if (d2 < bestD2) {
            bestD2 = d2;
            best = table_[i].distance + (table_[i + 1].distance - table_[i].distance) * t;
        }
    }
    return best;
}

void SplineFollower::startMove() {
    paused_ = false;
    pauseLeft_ = 0.0f;
    direction_ = 1.0f;
    if (!rebuild()) {
        moving_ = false;
        return;
    }
    distance_ = nearestDistance(transform().position());
    // An open path started at its end begins again from its start.
    if (static_cast<LoopType>(loopType) == LoopType::Once &&
        distance_ >= table_.back().distance - 1e-4f)
        distance_ = 0.0f;
    moving_ = true;
    place();
}

void SplineFollower::pause(float seconds) {
    paused_ = true;
    // Zero left while paused_ is set means held until resume(); negative times count as zero.
    pauseLeft_ = seconds > 0 ? seconds : 0.0f;
}

void SplineFollower::resume() {
    paused_ = false;
    pauseLeft_ = 0.0f;
}

void SplineFollower::stop() {
    moving_ = false;
    paused_ = false;
    pauseLeft_ = 0.0f;
}

void SplineFollower::changeSpeed(float newSpeed) { speed = newSpeed; }

void SplineFollower::place() {
    glm::vec3 tangent(0.0f);
    glm::vec3 p = sampleAt(distance_, &tangent);
    transform().setPosition(p);
    // On the way back of a ping-pong the object faces where it is going, not along the path's
    // order.
    tangent *= direction_;
    if (orientToPath && glm::length(tangent) > 1e-5f)
        transform().setRotation(math::lookRotation(glm::normalize(tangent)));
}

void SplineFollower::update() {
    if (!moving_) return;
    float dt = engine().deltaTime();
    if (paused_) {
        if (pauseLeft_ <= 0) return;
        // With 0.010 s left and a frame of 0.016 s, this reaches -0.006, so 0.006 s of movement
        // remains.
        pauseLeft_ -= dt;
        if (pauseLeft_ > 0) return;
        // Only the part of the frame after the pause ended moves the object.
        dt = -pauseLeft_;
        // Clears pauseLeft_, so it has to follow the line that takes dt from it.
        resume();
    }
    if (!rebuild()) return;
    const float total = table_.back().distance;
    distance_ += speed * dt * direction_;
    switch (static_cast<LoopType>(loopType)) {
        case LoopType::Loop:
            distance_ = std::fmod(distance_, total);
            // fmod keeps the sign, so running backwards past the start needs this: on a length of
            // 100, -3 becomes 97.
            if (distance_ < 0) distance_ += total;
            break;
        case LoopType::Once:
            if (distance_ >= total) {
                distance_ = total;
                moving_ = false;
            }
            break;
        case LoopType::PingPong:
            if (distance_ >= total) {
                // Reflects the overshoot instead of dropping it: on a length of 10, 10.4 becomes
                // 9.6, heading back.
                distance_ = 2 * total - distance_;
                direction_ = -1.0f;
            } else if (distance_ <= 0) {
                distance_ = -distance_;
                direction_ = 1.0f;
            }
            break;
    }
    place();
}

}  // namespace ct
