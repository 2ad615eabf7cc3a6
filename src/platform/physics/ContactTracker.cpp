/*
 * Turns the touching pairs of each physics step into enter, stay and exit callbacks. collect()
 * advances the step counter, passes each touch through touch(), which remembers the pair and
 * records one event for it per step, then drops the pairs that were not seen. deliver() afterwards
 * hands those events to the scripts, so it has to follow the collect() whose events and points it
 * reads. Scripts may remove colliders while it runs, so events carry ids that are looked up again
 * once a script has been called.
 */
#include "platform/physics/ContactTracker.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "platform/core/Engine.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ColliderTable.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"

namespace ct {

namespace {

// Solid colliders this close count as touching; resting contacts hover around zero.
constexpr float kTouchSlop = 0.01f;

// The smaller id goes in the high half, so both orders of a pair share one key: (7, 3) and (3, 7)
// both give 3 << 32 | 7.
uint64_t pairKey(uint32_t a, uint32_t b) {
    return a < b ? (uint64_t(a) << 32) | b : (uint64_t(b) << 32) | a;
}

// Calls `fn` for each component on the collider's object and its body's
// object whose type listens to `hooks`.
template <class F>
void eachRecipient(Collider& c, unsigned hooks, F&& fn) {
    GameObject* objs[2] = {&c.gameObject(), nullptr};
    const auto& d = c.detail();
    Rigidbody* rb = d.body ? d.body : d.triggerBody;
    // The body's object is added only when it differs from the collider's, or its components would
    // be called twice.
    if (rb && &rb->gameObject() != objs[0]) objs[1] = &rb->gameObject();
    for (GameObject* o : objs) {
        if (!o || !o->alive() || !o->activeInHierarchy() || !(o->listenedHooks() & hooks)) continue;
        // Scripts hear contacts even when disabled, as in mainstream engines,
        // so one can switch itself on in response.
        for (size_t i = 0; i < o->components().size(); ++i) {
            // Walked by index with the size read again each time, since a callback may add
            // components and move the array.
            Component* comp = o->components()[i].get();
            if (comp->alive() && comp->listens(hooks)) fn(*comp);
        }
    }
}

glm::vec3 velocityOf(const Collider& c) {
    const Rigidbody* rb = c.detail().body;
    if (!rb || !rb->detail().body) return glm::vec3(0.0f);
    // A kinematic body's velocity is worked out from its move in the step.
    if (rb->isKinematic()) return gl(rb->detail().body->getLinearVelocity());
    return rb->detail().stepVelocity;
}

}  // namespace

// The pairs are erased before any script runs, so callbacks can change the table freely and the
// next collect() sends no second exit for them. Solid pairs end silently, as do all pairs when
// notify is false.
void ContactTracker::endContacts(Collider& c, bool notify) {
    uint32_t id = c.detail().id;
    std::vector<std::pair<uint32_t, bool>> ended;  // other id, trigger
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        if (it->second.a == id || it->second.b == id) {
            ended.push_back({it->second.a == id ? it->second.b : it->second.a, it->second.trigger});
            it = pairs_.erase(it);
        } else {
            ++it;
        }
    }
    if (!notify) return;
    for (auto [otherId, trigger] : ended) {
        if (!trigger) continue;
        Collider* other = table_.lookup(otherId);
        if (!other) continue;
        eachRecipient(*other, hook::kTriggerExit, [&](Component& s) {
            engine().guard(&s, "onTriggerExit", [&] { s.onTriggerExit(c); });
        });
        // The scripts just called may have removed the other collider, so it is looked up again
        // before it is used.
        if (!table_.lookup(otherId)) continue;
        eachRecipient(c, hook::kTriggerExit, [&](Component& s) {
            engine().guard(&s, "onTriggerExit", [&] { s.onTriggerExit(*other); });
        });
    }
}

// Finds or creates the pair and returns its event for this step. The reference points into
// events_, so it holds only until the next event is added.
ContactTracker::Event& ContactTracker::touch(Collider* ca, Collider* cb, bool trig) {
    uint32_t ia = ca->detail().id, ib = cb->detail().id;
    auto [it, fresh] = pairs_.try_emplace(pairKey(ia, ib));
    Pair& p = it->second;
    if (fresh) {
        p.a = std::min(ia, ib);
        p.b = std::max(ia, ib);
        p.trigger = trig;
    }
    // Several manifolds or points can report one pair in a step; only the first adds an event. A
    // pair last seen at step 7 gets Stay at step 8, but Enter if it changed between solid and
    // trigger. A new pair needs the fresh test, because its seen of 0 would look like the previous
    // step during step 1.
    if (p.seen != step_) {
        p.event = int(events_.size());
        const bool aFirst = ia == p.a;
        events_.push_back(
            {fresh || p.seen + 1 != step_ || p.trigger != trig ? Kind::Enter : Kind::Stay, trig,
             p.a, p.b, int(points_.size()), 0, aFirst ? ca : cb, aFirst ? cb : ca});
        p.seen = step_;
        p.trigger = trig;
    }
    return events_[size_t(p.event)];
}

void ContactTracker::collect(btCollisionDispatcher& dispatcher,
                             const std::vector<TriggerOverlap::Touch>& volumeTouches) {
    events_.clear();
    points_.clear();
    ++step_;
    for (auto [A, B] : volumeTouches) {
        Collider* ca = ColliderTable::colliderOf(A, -1);
        Collider* cb = ColliderTable::colliderOf(B, -1);
        if (ca && cb && ca != cb) touch(ca, cb, true);
    }
    int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        int np = m->getNumContacts();
        if (np == 0) continue;
        const btCollisionObject* A = m->getBody0();
        const btCollisionObject* B = m->getBody1();
        bool trig = (A->getCollisionFlags() | B->getCollisionFlags()) &
                    btCollisionObject::CF_NO_CONTACT_RESPONSE;
        // A gap of 0.005 counts as touching for two solids but not for a volume, which needs a
        // distance of zero or less.
        float slop = trig ? 0.0f : kTouchSlop;
        // A volume needs this step's overlap only: kept points go stale when
        // a box slides straight out along their normal.
        struct ClearAfter {
            btPersistentManifold* m;
            bool on;
            ~ClearAfter() {
                // Runs at the end of this manifold's turn, also when the loop below breaks early,
                // so the points are cleared only after they were read.
                if (on) m->clearManifold();
            }
        } clearAfter{m, trig};
        for (int k = 0; k < np; ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            if (pt.getDistance() > slop) continue;
            Collider* ca = ColliderTable::colliderOf(A, pt.m_index0);
            Collider* cb = ColliderTable::colliderOf(B, pt.m_index1);
            if (!ca || !cb || ca == cb) continue;
            Event& ev = touch(ca, cb, trig);
            if (trig) break;  // one point is enough to know a volume holds it
            glm::vec3 nrm = gl(pt.m_normalWorldOnB);  // from B towards A
            // Event ids are ordered by size while Bullet's A and B are not, so the normal is
            // turned to point towards the event's a.
            if (ca->detail().id != ev.a) nrm = -nrm;
            // An event owns the points from first to first + count. With first 4 and count 2 the
            // next point must land at index 6; if another pair has added points since, this one is
            // dropped.
            if (ev.first + ev.count != int(points_.size()))
                continue;  // keep each pair's points together
            points_.push_back({(gl(pt.getPositionWorldOnA()) + gl(pt.getPositionWorldOnB())) * 0.5f,
                               nrm, pt.getDistance()});
            ++ev.count;
        }
    }
    // Pairs not stamped with this step have parted. Only trigger pairs leave an Exit event; there
    // is no collision exit.
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        if (it->second.seen != step_) {
            if (it->second.trigger)
                events_.push_back({Kind::Exit, true, it->second.a, it->second.b, 0, 0,
                                   table_.lookup(it->second.a), table_.lookup(it->second.b)});
            it = pairs_.erase(it);
        } else {
            ++it;
        }
    }
}

// Only the events are moved out; points_ stays where it is, and deliverCollision reads it through
// each event's first and count.
void ContactTracker::deliver() {
    // Callbacks may end contacts (and so touch the lists): work on this step's copy.
    std::vector<Event> events = std::move(events_);
    events_.clear();
    scriptsCalled_ = 0;
    for (const auto& e : events)
        if (e.trigger) deliverTrigger(e);
    for (const auto& e : events)
        if (!e.trigger) deliverCollision(e);
}

void ContactTracker::deliverTrigger(const Event& e) {
    // Until a script has run, nothing has come or gone since the step collected.
    const bool asCollected = scriptsCalled_ == 0 && e.ca && e.cb;
    Collider* a = asCollected ? e.ca : table_.lookup(e.a);
    Collider* b = asCollected ? e.cb : table_.lookup(e.b);
    if (!a || !b) return;
    const char* what = e.kind == Kind::Enter  ? "onTriggerEnter"
                       : e.kind == Kind::Stay ? "onTriggerStay"
                                              : "onTriggerExit";
    unsigned hooks = e.kind == Kind::Enter  ? hook::kTriggerEnter
                     : e.kind == Kind::Stay ? hook::kTriggerStay
                                            : hook::kTriggerExit;
    auto call = [&](Component& s, Collider& other) {
        ++scriptsCalled_;
        engine().guard(&s, what, [&] {
            if (e.kind == Kind::Enter)
                s.onTriggerEnter(other);
            else if (e.kind == Kind::Stay)
                s.onTriggerStay(other);
            else
                s.onTriggerExit(other);
        });
    };
    const uint64_t before = scriptsCalled_;
    eachRecipient(*a, hooks, [&](Component& s) { call(s, *b); });
    // If side a ran scripts, both ids must still lead to the same colliders before b's side is
    // called. If none ran, the lookups are skipped.
    if (scriptsCalled_ != before && (table_.lookup(e.a) != a || table_.lookup(e.b) != b)) return;
    eachRecipient(*b, hooks, [&](Component& s) { call(s, *a); });
}

void ContactTracker::deliverCollision(const Event& e) {
    // Each side gets its own Collision, seen from itself. Both ids are looked up anew per side,
    // since the first side's scripts may have removed either collider.
    for (int side = 0; side < 2; ++side) {
        Collider* self = table_.lookup(side == 0 ? e.a : e.b);
        Collider* other = table_.lookup(side == 0 ? e.b : e.a);
        if (!self || !other) return;
        Collision col;
        col.collider = other;
        col.gameObject = &other->gameObject();
        col.rigidbody = other->detail().body;
        // As they met: the velocities before this step's contacts were resolved.
        col.relativeVelocity = velocityOf(*self) - velocityOf(*other);
        col.contacts.reserve(size_t(e.count));
        for (int i = 0; i < e.count; ++i) {
            const Point& p = points_[size_t(e.first) + size_t(i)];
            // Stored normals point towards a, so the second side receives them reversed.
            col.contacts.push_back({p.pos, side == 0 ? p.normal : -p.normal, p.sep, self, other});
        }
        const char* what = e.kind == Kind::Enter ? "onCollisionEnter" : "onCollisionStay";
        eachRecipient(*self, hook::kCollisions, [&](Component& s) {
            engine().guard(&s, what, [&] {
                if (e.kind == Kind::Enter)
                    s.onCollisionEnter(col);
                else
                    s.onCollisionStay(col);
            });
        });
    }
}

}  // namespace ct
