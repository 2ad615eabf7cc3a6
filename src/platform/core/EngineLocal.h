#pragma once
#include <memory>

#include "platform/core/Engine.h"

namespace ct {

// State that belongs to one engine (and so to its scenes), kept by the engine
// instead of in a static: made on first use, gone with the engine, so a
// second engine in the same process starts from a fresh `T` and never meets
// the first one's objects.
template <class T>
class EngineLocal : public System {
public:
    static T& of(Engine& e) {
        if (auto* s = e.system<EngineLocal>()) return s->value_;
        return e.addSystem(std::make_unique<EngineLocal>()).value_;
    }

private:
    T value_{};
};

}  // namespace ct
