/*
 * Provides components that record what the engine does to them. A Probe turns its callbacks and
 * most of its methods into text entries in one static trace, which a test clears, fills by running
 * the engine, and then reads whole or filtered by suffix. The two smaller components keep plain
 * counters instead.
 */
#pragma once
#include <string>
#include <vector>

#include "platform/core/Engine.h"

namespace ct::test {

// A script that writes every callback it gets into a shared trace.
class Probe : public Component {
public:
    // Lives as long as the program, so entries from an earlier test stay until reset() is called.
    static std::vector<std::string>& trace();
    static void reset() { trace().clear(); }

    std::string label = "p";
    int calls = 0;
    int hits = 0;
    float amount = 0.0f;
    bool flag = false;
    std::string word;
    Ref<GameObject> other;
    Ref<Probe> peer;
    std::vector<Ref<GameObject>> list;
    Prefab spawn;

    static void reflect(TypeBuilder<Probe>& t);

    void awake() override { note("awake"); }
    void onEnable() override { note("enable"); }
    void start() override { note("start"); }
    void update() override { note("update"); }
    void fixedUpdate() override { note("fixed"); }
    void lateUpdate() override { note("late"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }

    void ping() {
        ++calls;
        note("ping");
    }
    void pong() { note("pong"); }
    void add(int n) { hits += n; }
    void useOther() { other->setActive(false); }
    // With calls at zero or more the index is at least 5 in a vector of two, so at() throws
    // std::out_of_range and hits keeps its value.
    void readPastEnd() { hits = std::vector<int>{1, 2}.at(static_cast<size_t>(calls) + 5); }
    int count() { return calls; }
    Coroutine routine();

    // A probe labelled "a" that is pinged adds "a:ping".
    void note(const std::string& what) { trace().push_back(label + ":" + what); }
};

// Counts only updates, for checks that need no full trace.
class Quiet : public Component {
public:
    int updates = 0;
    static void reflect(TypeBuilder<Quiet>& t) { t.field("updates", &Quiet::updates); }
    void update() override { ++updates; }
};

// Looks up a sibling from its destructor, as physics bodies do.
class Clingy : public Component {
public:
    // Static, because the instance that raises it is gone by the time a test can look.
    static int found;
    static void reflect(TypeBuilder<Clingy>&) {}
    ~Clingy() override {
        if (gameObject().getComponent<Probe>()) ++found;
    }
};

void registerProbes();
std::vector<std::string> only(const std::string& suffix);

}  // namespace ct::test
