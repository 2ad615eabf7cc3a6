#pragma once
#include <memory>
#include <string>
#include <vector>

#include "app/autoplay/LevelBot.h"
#include "mission/GamePlayManager.h"
#include "platform/core/Engine.h"
#include "support/GamePlaySceneFixture.h"

namespace ct::test {

// The real gameplay scene with a LevelBot playing it; what the bot says is kept.
class LevelBotFixture : public GamePlaySceneFixture {
protected:
    GamePlayManager& gpm() { return *engine->findObjectOfType<GamePlayManager>(); }
    int starsLit() {
        int n = 0;
        for (auto& s : gpm().stars) n += s->activeSelf() ? 1 : 0;
        return n;
    }
    bool said(const std::string& text) const {
        for (const std::string& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    // The scene at `level` with a new bot to play it (a bot plays one scene).
    void begin(int level) {
        start(level);
        lines.clear();
        bot = std::make_unique<LevelBot>([this](const std::string& l) { lines.push_back(l); });
    }
    // Plays until `done` holds or `seconds` of game time have passed.
    template <class Done>
    void play(double seconds, Done done) {
        const double until = engine->time() + seconds;
        while (engine->time() < until && !done()) {
            engine->frame();
            bot->step();
        }
    }
    std::vector<std::string> lines;
    std::unique_ptr<LevelBot> bot;
};

}  // namespace ct::test
