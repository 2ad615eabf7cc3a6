#pragma once
#include <cstdint>
#include <random>
#include <string>

namespace ct {

class Engine;

// A seeded random player: presses visible buttons, moves the stick, taps keys (pause, back,
// the keyboard's car and menu keys), and now and then restarts the scene. Quit buttons are
// left alone so the run goes on. Call act() once per frame while it plays.
class Monkey {
public:
    Monkey(Engine& engine, uint64_t seed) : engine_(engine), rng_(seed) {}

    // Does something now and then; returns what it did ("" for nothing).
    std::string act();
    void release();

private:
    double uniform(double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(rng_);
    }
    std::string pressSomeButton();

    Engine& engine_;
    std::mt19937_64 rng_;
    double nextAt_ = 0;
    double stickUntil_ = -1;
    bool holding_ = false;
};

}  // namespace ct
