#pragma once
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "support/EngineFixture.h"
#include "support/XvfbServer.h"

namespace ct::test {

// A left mouse button going down or up at window pixel (x, y), from the top
// left, as the window's event queue gets it.
inline void pushMouse(Uint32 type, int x, int y) {
    SDL_Event ev{};
    ev.type = type;
    ev.button.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    ev.button.button = SDL_BUTTON_LEFT;
    ev.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    ev.button.clicks = 1;
    ev.button.x = x;
    ev.button.y = y;
    SDL_PushEvent(&ev);
}

// Window tests: one private X server for the suite; tests skip, saying why,
// when there is none.
class XvfbFixture : public EngineFixture {
protected:
    static void SetUpTestSuite() {
        if (XvfbServer::installed()) server_ = new XvfbServer();
    }
    static void TearDownTestSuite() {
        delete server_;
        server_ = nullptr;
    }
    // Why there is no display to open, or "" when there is one.
    static std::string noDisplay() {
        if (!server_) return "Xvfb is not installed";
        return server_->running() ? "" : server_->failure();
    }
    static inline XvfbServer* server_ = nullptr;
};

}  // namespace ct::test
