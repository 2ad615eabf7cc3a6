/*
 * Moves an agent along a Detour path corridor, a chain of mesh polygons from where it stands to
 * its target. setDestination() snaps the target to the mesh and asks NavSystem for a path, plan()
 * fills the corridor, and advance() steers at the next corner and writes the object's position.
 * place() ties the agent to one mesh and to the system's generation; when that changes, the agent
 * is placed again and its path asked for anew. Found corners are reused between frames, so
 * cornersFresh has to be cleared when the corridor is reset, replanned or given another end.
 */
#include "platform/nav/NavMeshAgent.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/MathUtil.h"
#include "platform/nav/NavMeshData.h"
#include "platform/nav/NavSystem.h"

namespace ct {

namespace {
constexpr int kMaxCorridor = 1024;
// Corners looked ahead each frame; beyond them the rest of the way counts as a straight line.
constexpr int kMaxCorners = NavMeshAgent::Detail::kCorners;
// Within this of the next corner, or this far off the line to it, the corners
// are searched every frame: that is where they change.
constexpr float kNearCorner = 0.5f;
constexpr float kOffLine = 0.01f;
// And at least this often, whatever happens.
constexpr int kCornerRefresh = 30;
// How far from the mesh a destination or a placed agent may be.
constexpr float kSnapDistance = 5.0f;

float flatDistance(const glm::vec3& a, const glm::vec3& b) {
    glm::vec2 d(a.x - b.x, a.z - b.z);
    return glm::length(d);
}
}  // namespace

// Defined here, where dtPathCorridor is a complete type, because destroying the unique_ptr in
// Detail needs it.
NavMeshAgent::Detail::Detail() = default;
NavMeshAgent::Detail::~Detail() = default;

NavMeshAgent::NavMeshAgent() = default;

NavMeshAgent::~NavMeshAgent() {
    if (detail_.system) detail_.system->removeAgent(*this);
}

void NavMeshAgent::reflect(TypeBuilder<NavMeshAgent>& t) {
    t.field("speed", &NavMeshAgent::speed)
        .field("angularSpeed", &NavMeshAgent::angularSpeed)
        .field("acceleration", &NavMeshAgent::acceleration)
        .field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .field("autoBraking", &NavMeshAgent::autoBraking)
        .field("updateRotation", &NavMeshAgent::updateRotation)
        .field("isStopped", &NavMeshAgent::isStopped)
        .field("radius", &NavMeshAgent::radius)
        .field("height", &NavMeshAgent::height)
        .field("baseOffset", &NavMeshAgent::baseOffset)
        .method("stop", &NavMeshAgent::stop)
        .method("resume", &NavMeshAgent::resume)
        .method("resetPath", &NavMeshAgent::resetPath)
        .method("hasPath", &NavMeshAgent::hasPath)
        .method("remainingDistance", &NavMeshAgent::remainingDistance);
}

void NavMeshAgent::onEnable() { NavSystem::get().addAgent(*this); }

void NavMeshAgent::onDisable() {
    if (detail_.system) detail_.system->removeAgent(*this);
    detail_.vel = glm::vec3(0.0f);
}

// Starts the agent afresh at the mesh point nearest p, with a corridor of one polygon. pending and
// the destination are left alone, so a caller can ask for the path again.
bool NavMeshAgent::place(const glm::vec3& p) {
    NavSystem* sys = NavSystem::find();
    Detail& d = detail_;
    d.generation = 0;
    d.hasPath = false;
    glm::vec3 q;
    NavMeshData::PolyRef ref = 0;
    // p is where the object stands, so baseOffset comes off before the mesh is searched: with an
    // offset of 1, an object at height 3 looks around height 2.
    auto m = sys ? sys->meshNear(p - glm::vec3(0, baseOffset, 0), std::max(kSnapDistance, height),
                                 &q, &ref)
                 : nullptr;
    if (!m) {
        d.mesh.reset();
        return false;
    }
    if (d.mesh != m) d.corridor.reset();  // its polygons belong to the old mesh
    d.cornersFresh = false;
    d.mesh = std::move(m);
    if (!d.corridor) {
        d.corridor = std::make_unique<dtPathCorridor>();
        d.corridor->init(kMaxCorridor);
    }
    d.corridor->reset(ref, &q.x);
    d.pos = q;
    d.vel = glm::vec3(0.0f);
    d.generation = sys->generation();
    transform().setPosition(q + glm::vec3(0, baseOffset, 0));
    d.lastWritten = transform().position();
    d.written = true;
    return true;
}

bool NavMeshAgent::isOnNavMesh() const {
    // An enabled agent knows its system; asking the engine is for the others.
    NavSystem* sys = detail_.system ? detail_.system : NavSystem::find();
    // A mesh from an earlier generation no longer counts, even though the shared pointer still
    // keeps it alive.
    return sys && detail_.mesh && detail_.generation == sys->generation();
}

bool NavMeshAgent::warp(const glm::vec3& p) {
    detail_.pending = false;
    return place(p);
}

bool NavMeshAgent::setDestination(const glm::vec3& target) {
    Detail& d = detail_;
    // Stored before the checks: if there is no mesh yet, advance() finds the destination here once
    // one exists and asks for the path then.
    d.destination = target;
    d.hasDestination = true;
    NavSystem* sys = NavSystem::find();
    if (!sys || !sys->mesh()) return false;
    if (!isOnNavMesh() && !place(transform().position())) return false;
    NavMeshData* nav = d.mesh.get();
    glm::vec3 q;
    if (!nav->samplePosition(target, kSnapDistance, q)) return false;
    d.destination = q;
    // A destination that drifts a little (a chased target) slides the end of
    // the corridor along; a jump asks for a new search.
    float drift = glm::length(q - d.planned);
    // The allowed drift is a quarter of the way left but at least 4: with 40 to go it is 10, with
    // 8 to go it is 4. It is measured from planned, which sliding does not move, so many small
    // slides add up to a new search.
    if (d.hasPath && !d.pending && drift < std::max(4.0f, 0.25f * d.remaining)) {
        d.corridor->moveTargetPosition(&q.x, &nav->query(), &nav->filter());
        d.cornersFresh = false;
        const float* t = d.corridor->getTarget();
        // The corridor's end can be held up by an edge of the mesh. If it did not come within 0.1
        // of q, the code goes on to the request below.
        if (flatDistance(glm::vec3(t[0], t[1], t[2]), q) < 0.1f) return true;
    }
    if (drift > 1e-4f || !d.hasPath) sys->requestPath(*this);
    return true;
}

glm::vec3 NavMeshAgent::destination() const { return detail_.destination; }

void NavMeshAgent::resetPath() {
    Detail& d = detail_;
    d.hasPath = false;
    d.pending = false;
    d.hasDestination = false;
    d.remaining = 0.0f;
    d.vel = glm::vec3(0.0f);
    d.cornersFresh = false;
    // Shrinks the corridor to the polygon underfoot, so that no old target is left in it. This
    // needs a current mesh, as polygon ids mean nothing in another.
    if (d.corridor && isOnNavMesh()) {
        dtPolyRef ref = d.corridor->getFirstPoly();
        d.corridor->reset(ref, &d.pos.x);
    }
}

void NavMeshAgent::stop() {
    isStopped = true;
    detail_.vel = glm::vec3(0.0f);
}

void NavMeshAgent::resume() { isStopped = false; }

bool NavMeshAgent::hasPath() const { return detail_.hasPath; }
bool NavMeshAgent::pathPending() const { return detail_.pending; }
float NavMeshAgent::remainingDistance() const { return detail_.hasPath ? detail_.remaining : 0.0f; }
glm::vec3 NavMeshAgent::velocity() const { return detail_.vel; }

void NavMeshAgent::plan() {
    Detail& d = detail_;
    d.pending = false;
    if (!d.hasDestination || !isOnNavMesh()) return;
    NavMeshData* nav = d.mesh.get();
    dtNavMeshQuery& q = nav->query();
    const float ext[3] = {kSnapDistance, kSnapDistance, kSnapDistance};
    dtPolyRef endRef = 0;
    float endPos[3];
    q.findNearestPoly(&d.destination.x, ext, &nav->filter(), &endRef, endPos);
    // The corridor's first polygon is the one the agent stands on, kept up to date by
    // movePosition() in advance(), so the start needs no search.
    dtPolyRef startRef = d.corridor->getFirstPoly();
    if (!endRef || !startRef) {
        d.hasPath = false;
        return;
    }
    std::vector<dtPolyRef> path(kMaxCorridor);
    int n = 0;
    // A way longer than kMaxCorridor polygons is cut short, and is then handled below like one
    // that cannot reach endRef.
    q.findPath(startRef, endRef, &d.pos.x, endPos, &nav->filter(), path.data(), &n, kMaxCorridor);
    if (n == 0) {
        d.hasPath = false;
        return;
    }
    float target[3] = {endPos[0], endPos[1], endPos[2]};
    // Out of reach: go as near as the mesh allows.
    if (path[size_t(n - 1)] != endRef)
        q.closestPointOnPoly(path[size_t(n - 1)], endPos, target, nullptr);
    d.corridor->setCorridor(target, path.data(), n);
    d.cornersFresh = false;
    d.planned = d.destination;
    d.hasPath = true;
    updateRemaining();
}

void NavMeshAgent::updateRemaining() {
    Detail& d = detail_;
    NavMeshData* nav = isOnNavMesh() ? d.mesh.get() : nullptr;
    if (!nav || !d.hasPath) {
        d.remaining = 0.0f;
        return;
    }
    int n = corners(kNearCorner);
    d.remaining = remainingAlong(d.corners, d.cornerFlags, n);
}

// Tells whether the corners of the last search can be used again. With the search made at (0, 0),
// the first corner at (10, 0) and near at 0.5, an agent at (4, 0.005) is 0.005 off the line with 6
// to go, so they hold; at (9.7, 0) only 0.3 is left and a new search is due.
bool NavMeshAgent::cornersStillHold(float near) const {
    const Detail& d = detail_;
    if (!d.cornersFresh) return false;
    if (d.pos == d.cornersFrom) return true;
    if (d.cornerCount == 0 || d.cornerAge >= kCornerRefresh) return false;
    // Walking straight at the first corner, every point on the way sees the
    // same corners ahead as the point they were searched from.
    const glm::vec2 from(d.cornersFrom.x, d.cornersFrom.z);
    const glm::vec2 ahead = glm::vec2(d.corners[0], d.corners[2]) - from;
    const glm::vec2 walked = glm::vec2(d.pos.x, d.pos.z) - from;
    const float len = glm::length(ahead);
    if (len < near) return false;
    const float along = glm::dot(walked, ahead) / len;
    // The 2D cross product over the length gives the distance from the line, on either side.
    const float across = std::abs(walked.x * ahead.y - walked.y * ahead.x) / len;
    return across <= kOffLine && len - along >= near;
}

// Needs d.mesh and d.corridor, which callers make sure of through isOnNavMesh() or place(). Each
// reuse adds one to cornerAge, which a new search sets back to 0.
int NavMeshAgent::corners(float near) {
    Detail& d = detail_;
    if (cornersStillHold(near)) {
        ++d.cornerAge;
        return d.cornerCount;
    }
    NavMeshData* nav = d.mesh.get();
    dtPolyRef polys[kMaxCorners];
    d.cornerCount = d.corridor->findCorners(d.corners, d.cornerFlags, polys, kMaxCorners,
                                            &nav->query(), &nav->filter());
    d.cornersFrom = d.pos;
    d.cornerAge = 0;
    d.cornersFresh = true;
    return d.cornerCount;
}

// Adds up the way from the agent through the n corners. If the last is not the end of the path, a
// straight line to the target is added: legs of 3 and 4 with the target 6 further on give 13.
float NavMeshAgent::remainingAlong(const float* corners, const unsigned char* flags, int n) const {
    const Detail& d = detail_;
    glm::vec3 prev = d.pos;
    float rem = 0.0f;
    for (int i = 0; i < n; ++i) {
        glm::vec3 c(corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]);
        rem += glm::length(c - prev);
        prev = c;
    }
    if (n == 0 || !(flags[n - 1] & DT_STRAIGHTPATH_END)) {
        const float* t = d.corridor->getTarget();
        rem += glm::length(glm::vec3(t[0], t[1], t[2]) - prev);
    }
    return rem;
}

std::vector<glm::vec3> NavMeshAgent::pathCorners() const {
    std::vector<glm::vec3> out;
    NavMeshData* nav = isOnNavMesh() ? detail_.mesh.get() : nullptr;
    if (!nav || !detail_.hasPath) return out;
    // Detour writes the flags and polygons of every corner: it needs room for them.
    float corners[64 * 3];
    unsigned char flags[64];
    dtPolyRef polys[64];
    int n = detail_.corridor->findCorners(corners, flags, polys, 64, &nav->query(), &nav->filter());
    for (int i = 0; i < n; ++i)
        out.emplace_back(corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]);
    return out;
}

void NavMeshAgent::advance(float dt) {
    Detail& d = detail_;
    NavSystem* sys = d.system ? d.system : NavSystem::find();
    if (!sys || !sys->mesh()) return;
    // place() drops the path, whose polygons belonged to the old meshes, so a new one is asked
    // for.
    if (d.generation != sys->generation()) {
        if (!place(transform().position())) return;
        if (d.hasDestination) sys->requestPath(*this);
    }
    // Moved by something else (a script, the console): back onto the mesh there.
    glm::vec3 now = transform().position();
    if (d.written && glm::length(now - d.lastWritten) > 1e-3f) {
        // Read before place(), which clears hasPath.
        bool had = d.hasPath || d.pending;
        if (!place(now)) return;
        if (had && d.hasDestination) sys->requestPath(*this);
    }
    if (isStopped || !d.hasPath) {
        d.vel = glm::vec3(0.0f);
        return;
    }
    NavMeshData* nav = d.mesh.get();
    // A fast agent sees the corner coming a few steps ahead.
    const int n = corners(std::max(kNearCorner, 3.0f * speed * dt));
    const float* corners = d.corners;
    const unsigned char* flags = d.cornerFlags;
    d.remaining = remainingAlong(corners, flags, n);
    float left = d.remaining - stoppingDistance;
    // With the end beyond the corners looked at, the estimate runs short: no braking yet.
    bool endInSight = n > 0 && (flags[n - 1] & DT_STRAIGHTPATH_END);
    // The least value given to left is the braking distance plus 1. With speed 3.5 and
    // acceleration 8 that is 12.25 / 16 + 1, about 1.77, for which the braking rule below allows
    // about 5.3, so speed remains the limit.
    if (!endInSight)
        left = std::max(left, speed * speed / (2.0f * std::max(acceleration, 0.01f)) + 1.0f);
    // hasPath stays set on arrival, so the agent sets off again if its destination slides further
    // away.
    if (n == 0 || left <= 1e-3f) {
        d.vel = glm::vec3(0.0f);
        return;
    }
    glm::vec3 dir(0.0f);
    // Takes the first corner that is not directly above or below the agent, as such a corner gives
    // no direction on the ground.
    for (int i = 0; i < n; ++i) {
        glm::vec3 c(corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]);
        glm::vec3 to = c - d.pos;
        to.y = 0.0f;
        if (glm::length(to) > 1e-3f) {
            dir = glm::normalize(to);
            break;
        }
    }
    if (dir == glm::vec3(0.0f)) {
        d.vel = glm::vec3(0.0f);
        return;
    }
    float want = speed;
    // The highest speed that can still be braked off in the distance left, from v * v = 2 * a *
    // distance: with acceleration 8 and 0.25 left it is 2.
    if (autoBraking) want = std::min(want, std::sqrt(2.0f * std::max(acceleration, 0.01f) * left));
    d.vel = math::moveTowards(d.vel, dir * want, std::max(acceleration, 0.0f) * dt);
    glm::vec3 step = d.vel * dt;
    float len = glm::length(step);
    if (len > left) step *= left / len;
    glm::vec3 goal = d.pos + step;
    glm::vec3 before = d.pos;
    // The corridor slides the move along the mesh surface, so the position it ends at can fall
    // short of goal and has the height of the mesh.
    d.corridor->movePosition(&goal.x, &nav->query(), &nav->filter());
    const float* p = d.corridor->getPos();
    d.pos = glm::vec3(p[0], p[1], p[2]);
    // Held back by an edge: the way ahead may bend somewhere new.
    if (flatDistance(d.pos, goal) > 1e-3f) d.cornersFresh = false;
    // Taken from the way really covered, so an agent pushing against an edge does not build up
    // speed it cannot use.
    d.vel = (d.pos - before) / dt;
    d.vel.y = 0.0f;

    Transform& t = transform();
    t.setPosition(d.pos + glm::vec3(0, baseOffset, 0));
    glm::vec3 flat(d.vel.x, 0.0f, d.vel.z);
    if (updateRotation && glm::length(flat) > 0.1f)
        t.setRotation(
            math::rotateTowards(t.rotation(), math::lookRotation(flat), angularSpeed * dt));
    // Without this the agent's own step would look like an outside move in the next frame.
    d.lastWritten = t.position();
    d.written = true;
}

}  // namespace ct
