#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Coroutine.h"
#include "platform/core/Object.h"

namespace ct {

class Component;
class GameObject;
struct MethodInfo;
class Engine;

// Delayed and repeating calls by method name, delayed destruction, and
// coroutines. Everything counts scaled game time.
class Scheduler {
public:
    void schedule(Component& c, const MethodInfo& m, double due, double rate);
    void scheduleDestroy(Object& target, bool isObject, double due);
    void addRoutine(Component& c, Coroutine::Handle h);
    // Runs the calls due at `now`, in due order, then equal times in scheduling order.
    void runDue(Engine& e, double now);
    void runRoutines(Engine& e, double now, uint64_t frame);
    size_t pendingCalls() const { return heap_.size(); }
    size_t routines() const { return routines_.size(); }
    void clear();

private:
    struct Call {
        double due;
        uint64_t seq;
        std::shared_ptr<Life> life;
        Object* target;
        const MethodInfo* method;  // null: a destruction
        double rate;               // < 0: once
        bool isObject;
    };
    struct Later {
        bool operator()(const Call& a, const Call& b) const {
            return a.due != b.due ? a.due > b.due : a.seq > b.seq;
        }
    };
    struct Routine {
        Coroutine::Handle h;
        std::shared_ptr<Life> life;
        Component* owner;
        unsigned epoch;
    };
    std::vector<Call> heap_;
    std::vector<Routine> routines_;
    uint64_t seq_ = 0;
};

}  // namespace ct
