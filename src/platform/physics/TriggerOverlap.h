#pragma once
#include <utility>
#include <vector>

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>

class btCollisionObject;
struct btBroadphasePair;
struct btDispatcherInfo;

namespace ct {

// Pairs that involve a trigger volume need only whether they overlap, never
// contact points: the dispatcher hands them here instead of to Bullet's
// contact generation, and the overlapping pairs of each step are kept for the
// contact tracker. Boxes and balls take a few dot products; other convex
// shapes (capsules) a GJK test without penetration depth; a body made of
// several colliders is tested part by part.
class TriggerOverlap {
public:
    using Touch = std::pair<const btCollisionObject*, const btCollisionObject*>;

    // A world's dispatcher that routes its pairs through the test gathering
    // them, if any: the world's own, never a static one.
    class Dispatcher : public btCollisionDispatcher {
    public:
        explicit Dispatcher(btCollisionConfiguration* config);

    private:
        friend class TriggerOverlap;
        TriggerOverlap* collecting_ = nullptr;
    };

    // Pairs are gathered only while a step runs under this guard.
    class Collecting {
    public:
        Collecting(Dispatcher& d, TriggerOverlap& t);
        ~Collecting();
        Collecting(const Collecting&) = delete;
        Collecting& operator=(const Collecting&) = delete;

    private:
        Dispatcher& d_;
    };

    const std::vector<Touch>& touches() const { return touches_; }
    void clear() { touches_.clear(); }

    // Whether the two objects' shapes overlap; false when a shape is one this
    // test does not know (the caller then lets Bullet decide).
    static bool handles(const btCollisionObject* a, const btCollisionObject* b);
    static bool overlap(const btCollisionObject* a, const btCollisionObject* b);

private:
    static void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& d,
                             const btDispatcherInfo& info);
    std::vector<Touch> touches_;
};

}  // namespace ct
