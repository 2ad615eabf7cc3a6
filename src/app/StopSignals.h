#pragma once
#include <csignal>

namespace ct {

// While alive, SIGTERM and SIGINT end a headless run the way end of input does, so the save at
// quit still happens (the window gets the same from SDL as a quit event). The flag goes up and
// standard input is pointed at /dev/null, so a read waiting for the next command returns.
class StopSignals {
public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    static const volatile std::sig_atomic_t* flag();

private:
    struct sigaction oldTerm_ {};
    struct sigaction oldInt_ {};
};

}  // namespace ct
