#include "platform/core/Scheduler.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Json.h"

namespace ct {

namespace {
// The clock adds up frame times, so a call due at a frame's time can come out
// a hair past it (thirty frames of 1/60 s sum to a little under 0.5 s). A
// call is due in a frame when it falls at or before the frame's time, within
// this hair: far below any frame time, far above the clock's rounding.
constexpr double kDueSlack = 1.0 / (1 << 20);  // about a microsecond

bool dueBy(double due, double now) { return due <= now + kDueSlack; }
}  // namespace

void Scheduler::schedule(Component& c, const MethodInfo& m, double due, double rate) {
    heap_.push_back(Call{due, seq_++, c.life(), &c, &m, rate, false});
    std::push_heap(heap_.begin(), heap_.end(), Later{});
}

void Scheduler::scheduleDestroy(Object& target, bool isObject, double due) {
    heap_.push_back(Call{due, seq_++, target.life(), &target, nullptr, -1.0, isObject});
    std::push_heap(heap_.begin(), heap_.end(), Later{});
}

void Scheduler::runDue(Engine& e, double now) {
    while (!heap_.empty() && dueBy(heap_.front().due, now)) {
        std::pop_heap(heap_.begin(), heap_.end(), Later{});
        Call call = std::move(heap_.back());
        heap_.pop_back();
        if (!call.life->alive) continue;
        if (!call.method) {
            if (call.isObject)
                e.destroy(static_cast<GameObject*>(call.target));
            else
                e.destroy(static_cast<Component*>(call.target));
            continue;
        }
        auto* comp = static_cast<Component*>(call.target);
        e.guard(comp, call.method->name.c_str(),
                [&] { call.method->call(*comp, Json(), nullptr); });
        // Repeat rates are above 0 (the engine refuses others), so this loop ends.
        if (call.rate > 0 && call.life->alive)
            schedule(*comp, *call.method, call.due + call.rate, call.rate);
    }
}

void Scheduler::addRoutine(Component& c, Coroutine::Handle h) {
    routines_.push_back(Routine{h, c.life(), &c, c.routineEpoch});
}

void Scheduler::runRoutines(Engine& e, double now, uint64_t frame) {
    // Only routines that were waiting when this pass began get a turn.
    size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        Routine& r = routines_[i];
        if (!r.h) continue;
        bool stopped = !r.life->alive || r.owner->routineEpoch != r.epoch ||
                       !r.owner->gameObject().activeInHierarchy();
        if (stopped) {
            r.h.destroy();
            r.h = {};
            continue;
        }
        auto& p = r.h.promise();
        if (p.resumeFrame > frame || !dueBy(p.resumeAt, now)) continue;
        Coroutine::Handle h = r.h;
        Component* owner = r.owner;
        e.guard(owner, "coroutine", [&] {
            h.resume();
            if (h.promise().error)
                std::rethrow_exception(std::exchange(h.promise().error, nullptr));
        });
        // The vector may have grown during resume; find our slot again by index.
        Routine& again = routines_[i];
        if (h.done() || !again.life->alive) {
            h.destroy();
            again.h = {};
        }
    }
    routines_.erase(
        std::remove_if(routines_.begin(), routines_.end(), [](const Routine& r) { return !r.h; }),
        routines_.end());
}

void Scheduler::clear() {
    heap_.clear();
    for (auto& r : routines_)
        if (r.h) r.h.destroy();
    routines_.clear();
}

}  // namespace ct
