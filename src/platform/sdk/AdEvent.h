#pragma once
#include <functional>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"

namespace ct {

// An ad event handlers subscribe to. Handlers run on the main thread, each
// inside the engine's guard, so a fault in one is an error line and the
// others still run.
template <class... Args>
class AdEvent {
public:
    using Handler = std::function<void(Args...)>;

    void subscribe(Handler h) { handlers_.push_back(std::move(h)); }
    AdEvent& operator+=(Handler h) {
        subscribe(std::move(h));
        return *this;
    }
    size_t handlerCount() const { return handlers_.size(); }

    void fire(const char* what, Args... args) const {
        // Copy: a handler may subscribe more handlers or drop the ad.
        auto hs = handlers_;
        for (auto& h : hs) {
            if (!h) continue;
            if (Engine::exists())
                Engine::current().guard(nullptr, what, [&] { h(args...); });
            else
                h(args...);
        }
    }

private:
    std::vector<Handler> handlers_;
};

}  // namespace ct
