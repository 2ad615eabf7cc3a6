#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"
#include "platform/sdk/AdLedger.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"
#include "support/RunStateFixture.h"

namespace ct::test {

// The game's real front-end scenes on a fresh run, driven as a player would.
class FrontendFixture : public RunStateFixture {
protected:
    // Loads a scene by name and runs its first frame, so its start has run.
    void show(const std::string& name) {
        std::vector<std::string> errors;
        ASSERT_TRUE(engine->loadScene(name, &errors)) << (errors.empty() ? "" : errors[0]);
        engine->frame();
        engine->frame();
    }
    void press(const std::string& path) {
        Button* b = obj(path).getComponent<Button>();
        ASSERT_NE(b, nullptr) << path;
        std::string why;
        ASSERT_TRUE(UiSystem::get().press(*b, &why)) << path << ": " << why;
    }
    void key(const std::string& name) {
        Input::get().tapKey(name);
        engine->frame();
    }
    bool on(const std::string& path) { return obj(path).activeInHierarchy(); }
    // Runs frames until the scene on screen is `name`, at most `seconds`.
    bool reach(const std::string& name, double seconds = 2.0) {
        for (double t = 0; t < seconds && engine->sceneName() != name;
             t += engine->config().frameTime)
            engine->frame();
        return engine->sceneName() == name;
    }
    int ledger(const std::string& action) {
        int n = 0;
        for (auto& r : AdLedger::get().records()) n += r.action == action;
        return n;
    }
    // Sounds started from the object at `path` so far.
    int plays(const std::string& path) {
        int n = 0;
        for (auto& e : AudioSystem::of(*engine).events())
            n += e.source == path && e.kind == AudioSystem::Event::Kind::Play;
        return n;
    }
    int pref(const std::string& key, int missing = -1) {
        return engine->prefs().hasKey(key) ? engine->prefs().getInt(key) : missing;
    }
};

}  // namespace ct::test
