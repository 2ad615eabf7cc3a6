/*
 * Feeds the state of a run into one running hash, as text, and returns it in hex. Strings go in
 * directly and measured numbers are rounded to a step first. The hash depends on order, so moving,
 * adding or dropping an entry here changes the digest of an unchanged run.
 */
#include "platform/console/StateDigest.h"

#include <cmath>
#include <cstdio>

#include "platform/console/CommandLine.h"
#include "platform/console/Globals.h"
#include "platform/core/Engine.h"
#include "platform/prefs/Prefs.h"

namespace ct {

void StateDigest::add(const std::string& s) {
    h_.bytes(s.data(), s.size());
    h_.byte(0xff);  // a separator, so "ab","c" and "a","bc" differ
}

void StateDigest::add(double d, double step) {
    // Rounded so that float noise below the step does not split equal runs.
    double r = std::round(d / step);
    // A value of -0.0002 with step 0.001 rounds to -0, which would print as "-0" and hash
    // differently from "0".
    if (r == 0) r = 0;  // no negative zero
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.0f", r);
    add(buf);
}

std::string StateDigest::of(Engine& engine) {
    StateDigest d;
    d.add(engine.sceneName());
    d.add(engine.time(), 1e-4);
    d.add(engine.timeScale(), 1e-4);
    engine.forEachObject([&](GameObject& o) {
        if (o.markedForDestroy()) return;
        d.add(objectPath(&o));
        d.add(o.activeSelf() ? "1" : "0");
        d.add(o.tag());
        d.add(std::to_string(o.layer()));
        const glm::vec3 p = o.transform().position();
        for (int i = 0; i < 3; ++i) d.add(p[i], 1e-3);
        for (auto& c : o.components()) {
            if (!c->alive()) continue;
            d.add(c->typeName());
            d.add(c->enabled() ? "1" : "0");
            for (auto& f : c->type().fields) {
                d.add(f.name);
                d.add(CommandLine::dump(CommandLine::tidy(f.get(*c))));
            }
        }
    });
    d.add("prefs");
    for (auto& [k, v] : engine.prefs().all()) {
        d.add(k);
        d.add(std::to_string(v));
    }
    d.add("globals");
    // The names come from a sorted map, so the order of registration does not affect the digest.
    for (auto& n : globals().names()) {
        d.add(n);
        d.add(CommandLine::dump(CommandLine::tidy(globals().get(n))));
    }
    char out[17];
    // Zero padding keeps the digest at 16 digits; the buffer's last byte holds the terminator.
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(d.h_.h));
    return out;
}

}  // namespace ct
