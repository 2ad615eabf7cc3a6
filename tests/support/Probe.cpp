/*
 * Keeps the trace that the probes share, exposes their members to reflection and registers the
 * test components by type name.
 */
#include "support/Probe.h"

namespace ct::test {

std::vector<std::string>& Probe::trace() {
    static std::vector<std::string> t;
    return t;
}

void Probe::reflect(TypeBuilder<Probe>& t) {
    t.field("label", &Probe::label)
        .field("calls", &Probe::calls)
        .field("amount", &Probe::amount)
        .field("flag", &Probe::flag)
        .field("word", &Probe::word)
        .field("other", &Probe::other)
        .field("peer", &Probe::peer)
        .field("list", &Probe::list)
        .field("spawn", &Probe::spawn)
        .method("ping", &Probe::ping)
        .method("pong", &Probe::pong)
        .method("add", &Probe::add)
        .method("useOther", &Probe::useOther)
        .method("readPastEnd", &Probe::readPastEnd)
        .method("count", &Probe::count);
}

// The trace shows how far the coroutine has got: r1 appears after a second's wait, r2 on the frame
// after that.
Coroutine Probe::routine() {
    note("r0");
    co_await waitSeconds(1.0f);
    note("r1");
    co_await nextFrame();
    note("r2");
}

int Clingy::found = 0;

void registerProbes() {
    types().add<Clingy>("Clingy");
    types().add<Probe>("Probe");
    types().add<Quiet>("Quiet");
}

// Returns the matching entries in trace order. The size test comes first because the subtraction
// would wrap for an entry shorter than the suffix. With "ping", "p:ping" stays and "p:pong" goes.
std::vector<std::string> only(const std::string& suffix) {
    std::vector<std::string> out;
    for (auto& s : Probe::trace())
        if (s.size() >= suffix.size() &&
            s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0)
            out.push_back(s);
    return out;
}

}  // namespace ct::test
