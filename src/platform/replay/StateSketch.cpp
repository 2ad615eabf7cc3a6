/*
 * Turns the engine's current state into a list of prints, one per thing, and folds their keys and
 * hashes into one number per frame. The clock comes first, then each root's tree with parents
 * before children, then preferences and globals. The fold depends on that order, so two runs
 * compare equal only when they list the same things in the same sequence. The full variant walks
 * only the trees and adds component fields.
 */
#include "platform/replay/StateSketch.h"

#include <cmath>

#include "platform/console/CommandLine.h"
#include "platform/console/Globals.h"
#include "platform/core/Engine.h"
#include "platform/core/Fnv1a.h"
#include "platform/core/Reflection.h"
#include "platform/prefs/Prefs.h"

namespace ct {

namespace {

struct Fnv : Fnv1a {
    void str(const std::string& s) {
        bytes(s.data(), s.size());
        // The length after the bytes marks where a string ends, so "ab" then "c" hashes unlike "a"
        // then "bc".
        u64(s.size());
    }
    void u64(uint64_t v) { bytes(&v, sizeof v); }
    // Rounded as the full hash rounds, so noise below a millimetre does not split runs.
    void num(double d, double step) {
        double r = std::round(d / step);
        if (r == 0) r = 0;
        u64(static_cast<uint64_t>(static_cast<int64_t>(r)));
    }
    uint32_t fold() const {
        const uint32_t v = static_cast<uint32_t>(h ^ (h >> 32));
        // 0 means "gone" in an ObjectChange, so a fold that lands on 0 becomes 1.
        return v ? v : 1;
    }
};

void walk(const GameObject& o, uint64_t parentKey, std::vector<StateSketch::Print>& out,
          bool fields) {
    // Returning before the loop over children drops the whole subtree along with the object.
    if (o.markedForDestroy()) return;
    Fnv k;
    k.u64(parentKey);
    k.str(o.name());
    Fnv h;
    h.u64(k.h);
    h.u64(o.activeSelf() ? 1 : 2);
    const glm::vec3 p = o.transform().position();
    for (int i = 0; i < 3; ++i) h.num(p[i], 1e-3);
    for (auto& c : o.components()) {
        if (!c->alive()) continue;
        h.u64(c->enabled() ? 3 : 4);
        if (!fields) continue;
        h.str(c->typeName());
        for (auto& f : c->type().fields) {
            h.str(f.name);
            h.str(CommandLine::dump(CommandLine::tidy(f.get(*c))));
        }
    }
    out.push_back({k.h, h.fold(), &o, {}});
    // The child's key starts from this one, so it covers the names from the root down. Siblings
    // with the same name share a key.
    for (auto& child : o.children()) walk(*child, k.h, out, fields);
}

void named(const std::string& name, const std::string& value,
           std::vector<StateSketch::Print>& out) {
    Fnv k;
    k.str(name);
    Fnv h;
    h.u64(k.h);
    h.str(value);
    out.push_back({k.h, h.fold(), nullptr, name});
}

}  // namespace

uint32_t StateSketch::take(Engine& engine, std::vector<Print>& prints) {
    prints.clear();
    {
        Fnv t;
        t.str(engine.sceneName());
        t.num(engine.time(), 1e-4);
        t.num(engine.timeScale(), 1e-4);
        named("time.now", std::to_string(t.h), prints);
    }
    for (GameObject* root : engine.rootObjects()) walk(*root, 0, prints, false);
    for (auto& [k, v] : engine.prefs().all()) named("pref." + k, std::to_string(v), prints);
    for (auto& n : globals().names())
        named("global." + n, CommandLine::dump(CommandLine::tidy(globals().get(n))), prints);
    Fnv all;
    for (const Print& p : prints) {
        all.u64(p.key);
        all.u64(p.hash);
    }
    return all.fold();
}

void StateSketch::takeFull(Engine& engine, std::vector<Print>& prints) {
    prints.clear();
    for (GameObject* root : engine.rootObjects()) walk(*root, 0, prints, true);
}

std::string StateSketch::nameOf(const Print& p) { return p.object ? objectPath(p.object) : p.name; }

}  // namespace ct
