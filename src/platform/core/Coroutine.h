/*
 * Wraps a C++ coroutine frame in a move-only owner so that script routines can wait for time or
 * for the next frame. The engine takes the handle out and resumes it; each wait writes into the
 * promise when the routine may go on.
 */
#pragma once
#include <coroutine>
#include <exception>
#include <utility>

namespace ct {

// A timed routine of a script: waits scaled seconds or one frame between
// steps, and stops when its object is deactivated or destroyed.
class Coroutine {
public:
    struct promise_type {
        double resumeAt = 0.0;  // scaled game time
        unsigned long long resumeFrame = 0;
        std::exception_ptr error;

        Coroutine get_return_object() {
            return Coroutine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        // Nothing of the body runs until the first resume.
        std::suspend_always initial_suspend() noexcept { return {}; }
        // Stopping at the end keeps the frame alive, so done() and the stored error can still be
        // read; the handle's holder must destroy it.
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        // The exception does not leave resume(), so whoever resumes must look here.
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Coroutine() = default;
    explicit Coroutine(Handle h) : h_(h) {}
    Coroutine(Coroutine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Coroutine& operator=(Coroutine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Coroutine(const Coroutine&) = delete;
    Coroutine& operator=(const Coroutine&) = delete;
    ~Coroutine() {
        if (h_) h_.destroy();
    }

    // The caller now owns the frame and must destroy it.
    Handle release() { return std::exchange(h_, {}); }

private:
    Handle h_;
};

struct WaitSeconds {
    float seconds;
    // Even a wait of zero seconds suspends.
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const;
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const;
    void await_resume() const noexcept {}
};

inline WaitSeconds waitSeconds(float s) { return WaitSeconds{s}; }
inline NextFrame nextFrame() { return NextFrame{}; }

}  // namespace ct
