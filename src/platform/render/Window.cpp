/*
 * Opens an SDL window with an OpenGL 3.3 context and runs the game in it until the player, the
 * engine or the console asks to quit, a replay ends or a screenshot is taken. Each turn of the
 * loop hands events to ImGui and the game input, advances the engine, draws the 3D view, lays the
 * screen UI and developer overlay over it, and swaps buffers. Startup goes in a fixed order, SDL,
 * window, context, renderer, ImGui, sound, because each stage leans on earlier ones. Cleanup rests
 * on destructors: locals die in reverse order, so whatever uses the context or SDL must be
 * declared after the Session.
 */
#include "platform/render/Window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include <stb/stb_image_write.h>

#include "platform/audio/AudioSystem.h"
#include "platform/console/Console.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/DevOverlay.h"
#include "platform/render/Gl.h"
#include "platform/render/KeyTapLatch.h"
#include "platform/render/MixerBackend.h"
#include "platform/render/Renderer.h"
#include "platform/render/SaveNotice.h"
#include "platform/render/UiPainter.h"
#include "platform/render/WindowInput.h"
#include "platform/ui/KeyShortcuts.h"
#include "platform/ui/UiSystem.h"

namespace ct {

namespace {

// loadFont() checks that the file exists and falls back to ImGui's own font, so a system without
// these paths still starts.
constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kMonoFont = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
// UI text is baked once at this size and scaled; large enough to stay sharp.
constexpr float kUiFontPixels = 40.0f;

// Saves the back buffer as an RGB PNG and returns false if the file can't be written. Call it
// after drawing and before the swap, since the back buffer's contents are undefined once swapped.
bool writeScreenshot(const std::string& path, int w, int h) {
    // The cast comes first so that the product is worked out in size_t and not in int.
    std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 3);
    // GL pads rows to 4 bytes by default. A 3 pixel wide image has 9 byte rows, which would be
    // spaced 12 apart and overrun this tightly packed buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    // GL rows run bottom-up, PNG rows top-down.
    std::vector<unsigned char> flipped(pixels.size());
    const size_t row = static_cast<size_t>(w) * 3;
    // With h = 4, output row 0 takes GL row 3 and output row 3 takes GL row 0.
    for (int y = 0; y < h; ++y)
        std::copy_n(&pixels[static_cast<size_t>(h - 1 - y) * row], row, &flipped[y * row]);
    return stbi_write_png(path.c_str(), w, h, 3, flipped.data(), static_cast<int>(row)) != 0;
}

// Milliseconds since a performance counter reading. The counter ticks at a rate that depends on
// the platform: 2,000,000 ticks at 1,000,000,000 per second give 2 ms.
double msSince(Uint64 start) {
    return static_cast<double>(SDL_GetPerformanceCounter() - start) * 1000.0 /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

// Everything that lives as long as the window and its GL context.
struct Session {
    SDL_Window* window = nullptr;
    SDL_GLContext gl = nullptr;
    bool imgui = false;

    // Undoes startup from the newest part back, skipping what was never made, so the early returns
    // in runWindowed() need no cleanup of their own. The ImGui backends go first because the
    // OpenGL one frees objects in the context deleted next.
    ~Session() {
        if (imgui) {
            ImGui_ImplOpenGL3_Shutdown();
            ImGui_ImplSDL2_Shutdown();
            ImGui::DestroyContext();
        }
        if (gl) SDL_GL_DeleteContext(gl);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }
};

// Adds a font to the ImGui atlas at the given pixel height. An empty path, a missing file and a
// file ImGui can't load all end in the same message and the built-in font, so the caller gets a
// font either way.
ImFont* loadFont(ImGuiIO& io, const std::string& wanted, float pixels) {
    // Inclusive first and last pairs closed by a 0. The array is static because ImGui keeps the
    // pointer and reads it when the atlas is built, after this function has returned.
    static const ImWchar ranges[] = {0x0020, 0x00FF, 0x2000, 0x206F, 0x2190,
                                     0x21FF, 0x2600, 0x26FF, 0};
    ImFontConfig cfg;
    cfg.OversampleH = 2;
    if (!wanted.empty() && std::filesystem::exists(wanted))
        if (ImFont* f = io.Fonts->AddFontFromFileTTF(wanted.c_str(), pixels, &cfg, ranges))
            return f;
    std::fprintf(stderr, "croaktown: font %s not found, using the built-in one\n",
                 wanted.empty() ? "(none)" : wanted.c_str());
    ImFontConfig fallback;
    fallback.SizePixels = pixels;
    return io.Fonts->AddFontDefault(&fallback);
}

}  // namespace

// Returns 1 if startup fails or the screenshot can't be written, otherwise 0.
int runWindowed(Engine& engine, Console& console, const WindowOptions& opts) {
    // Keeps SDL from turning touches into mouse events and the reverse, so one finger or click
    // isn't reported twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_GAMECONTROLLER) != 0) {
        std::fprintf(stderr, "croaktown: cannot start the video system: %s\n", SDL_GetError());
        return 1;
    }
    // Created only once SDL_Init has succeeded; from here on every return shuts SDL down through
    // its destructor.
    Session s;
    // Without a display SDL may fall back to drawing off screen: good for a
    // screenshot, useless for playing.
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool offscreen =
        driver && (std::string(driver) == "offscreen" || std::string(driver) == "dummy");
    // Setting SDL_VIDEODRIVER counts as asking for such a driver, so the run goes on even without
    // a screenshot.
    if (offscreen && opts.screenshot.empty() && !std::getenv("SDL_VIDEODRIVER")) {
        std::fprintf(stderr,
                     "croaktown: no display to open a window on; run with --headless or --demo\n");
        return 1;
    }
    // SDL reads these when the window and context are made, so they have to be set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
    int width = opts.width, height = opts.height;
    SDL_DisplayMode desk;
    if (opts.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        // Made at the screen's size: without a window manager nothing resizes it later.
        if (SDL_GetDesktopDisplayMode(0, &desk) == 0) {
            width = desk.w;
            height = desk.h;
        }
    }
    s.window = SDL_CreateWindow("Croaktown", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                std::max(width, 64), std::max(height, 64), flags);
    if (!s.window) {
        std::fprintf(stderr, "croaktown: cannot open a window: %s\n", SDL_GetError());
        return 1;
    }
    s.gl = SDL_GL_CreateContext(s.window);
    if (!s.gl) {
        std::fprintf(stderr, "croaktown: no OpenGL 3.3 context: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_MakeCurrent(s.window, s.gl);
    const bool screenshot = !opts.screenshot.empty();
    // Screenshot runs don't wait for the display's refresh, so their frames go by as fast as they
    // can be drawn.
    SDL_GL_SetSwapInterval(screenshot ? 0 : 1);

    // Needs the current context made above. Being declared after the Session, it is also destroyed
    // while that context still exists.
    Renderer renderer;
    if (!renderer.ok()) {
        std::fprintf(stderr, "croaktown: the renderer cannot start: %s\n",
                     renderer.error().c_str());
        return 1;
    }

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;        // no imgui.ini dropped into the working directory
    loadFont(io, kMonoFont, 15.0f);  // the first font is the overlay's
    ImFont* uiFont =
        loadFont(io, opts.fontPath.empty() ? kDefaultFont : opts.fontPath, kUiFontPixels);
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForOpenGL(s.window, s.gl);
    ImGui_ImplOpenGL3_Init("#version 330 core");
    // Set only when the context and both backends are up, as the Session's destructor shuts down
    // all three on this one flag.
    s.imgui = true;

    // Sound for play; screenshot runs stay silent so they run the same everywhere.
    struct Sound {
        // Declared after the Session, so this destructor detaches the backend before SDL_Quit
        // runs. The AudioSystem is only referenced here, not owned.
        AudioSystem& audio;
        ~Sound() { audio.setBackend(nullptr); }  // before SDL goes away
    } sound{AudioSystem::of(engine)};
    if (!screenshot) {
        std::string why;
        if (auto mixer = MixerBackend::open(&why))
            sound.audio.setBackend(std::move(mixer));
        else
            std::fprintf(stderr, "croaktown: no sound: %s\n", why.c_str());
    }

    Input& input = Input::get();
    UiSystem& ui = UiSystem::get();
    WindowInput winInput(s.window);
    winInput.onKeyPressed = [](const std::string& key) {
        if (KeyShortcuts::claim(key)) return true;
        KeyShortcuts::press(key);
        return false;
    };
    UiPainter painter(engine.config().assetsDir, uiFont);
    DevOverlay overlay(console);
    KeyTapLatch keyLatch;
    SaveNotice saveNotice;
    DevOverlay::Timings timings;

    // Requests made before the window opened are in `opts` already.
    int displayApplied = engine.app().displayRequests();

    int exitCode = 0;
    int framesDrawn = 0;
    double totalUpdateMs = 0, totalRenderMs = 0;
    Uint64 last = SDL_GetPerformanceCounter();
    bool running = true;
    // The loop has three modes. While driving, opts.drive advances things; while held, nothing
    // advances but drawing goes on; with both false, the window's input and clock run the game.
    // Driving can turn into held, but neither mode is entered again later.
    bool driving = static_cast<bool>(opts.drive), held = false;
    while (running && !engine.app().quitRequested() && !console.quitRequested()) {
        const Uint64 frameStart = SDL_GetPerformanceCounter();
        // These go to ImGui ahead of the newly polled events, which keeps the older keys first.
        for (SDL_Event& kept : keyLatch.nextFrame()) ImGui_ImplSDL2_ProcessEvent(&kept);
        SDL_Event ev;
        while (SDL_PollEvent(&ev)) {
            if (ev.type == SDL_QUIT) {
                // The rest of the queue is still drained; the check after the event loop then
                // leaves before another update or draw.
                running = false;
                continue;
            }
            // Repeats are left out so that holding F11 doesn't flip the window back and forth. A
            // shortcut handled here ends in continue, so its press reaches neither ImGui nor the
            // game.
            if (ev.type == SDL_KEYDOWN && !ev.key.repeat) {
                const SDL_Keycode k = ev.key.keysym.sym;
                if (k == SDLK_F11) {
                    const bool full = SDL_GetWindowFlags(s.window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
                    SDL_SetWindowFullscreen(s.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
                    continue;
                }
                if (k == SDLK_F1 || k == SDLK_BACKQUOTE) {
                    overlay.toggleConsole();
                    if (overlay.consoleOpen()) winInput.releaseMouse();
                    continue;
                }
                if (k == SDLK_F3) {
                    overlay.toggleStats();
                    continue;
                }
                if (k == SDLK_F8 && opts.onKeepKey) {
                    engine.log().debug(opts.onKeepKey());
                    continue;
                }
            }
            // The key that opens the console must not type itself into it.
            if (ev.type == SDL_TEXTINPUT && std::string(ev.text.text) == "`") continue;
            if (keyLatch.pass(ev)) ImGui_ImplSDL2_ProcessEvent(&ev);
            // A replay feeds its own input; the window's would change what it plays.
            if (driving || held) continue;
            // ImGui sets both flags in NewFrame, so they tell what it wanted as of the last drawn
            // frame. A captured mouse stays with the game whatever ImGui wants.
            const bool keyboardFree = !io.WantCaptureKeyboard;
            const bool mouseFree = !io.WantCaptureMouse || winInput.mouseCaptured();
            winInput.handle(ev, input, keyboardFree, mouseFree);
        }
        if (!running) break;
        // Compares request counts, not modes, so the mode is applied once per change. Several
        // requests between two checks collapse into one, using the mode display() gives now.
        if (engine.app().displayRequests() != displayApplied) {
            displayApplied = engine.app().displayRequests();
            const DisplayMode& mode = engine.app().display();
            if (mode.fullscreen &&
                SDL_GetDesktopDisplayMode(SDL_GetWindowDisplayIndex(s.window), &desk) == 0) {
                // Without a window manager the X server leaves the window at its old size
                // while the drawing takes the screen's; so it is given the screen's first.
                SDL_SetWindowPosition(s.window, 0, 0);
                SDL_SetWindowSize(s.window, desk.w, desk.h);
            }
            SDL_SetWindowFullscreen(s.window, mode.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
            if (!mode.fullscreen) {
                SDL_SetWindowSize(s.window, std::max(mode.width, 64), std::max(mode.height, 64));
                SDL_SetWindowPosition(s.window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
            }
        }
        if (!driving && !held) winInput.poll(input);

        // Two sizes are kept because they differ on high-density displays: a 1280x720 window may
        // have a 2560x1440 drawable. Rendering and screenshots use the drawable's pixels; UI
        // layout and the cursor use window units.
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(s.window, &w, &h);
        int ww = 0, wh = 0;
        SDL_GetWindowSize(s.window, &ww, &wh);
        if (!driving && !held) ui.setWindowSize({static_cast<float>(ww), static_cast<float>(wh)});

        const Uint64 now = SDL_GetPerformanceCounter();
        double dt =
            static_cast<double>(now - last) / static_cast<double>(SDL_GetPerformanceFrequency());
        last = now;
        // A screenshot run steps evenly, so the picture does not hang on the machine's speed.
        if (screenshot) dt = engine.config().frameTime;
        const Uint64 updateStart = SDL_GetPerformanceCounter();
        if (driving) {
            // A false return ends the replay. Without holdAfterDrive the loop stops here, before
            // this turn is drawn; otherwise the last state stays on screen with the console open.
            if (!opts.drive()) {
                driving = false;
                if (!opts.holdAfterDrive) break;
                held = true;
                if (!overlay.consoleOpen()) overlay.toggleConsole();
            }
        } else if (!held) {
            // A stall of 2 seconds moves the game on by only 0.1, so one slow frame can't cause a
            // huge step.
            engine.frame(std::clamp(dt, 0.0, 0.1));
        }
        timings.updateMs = msSince(updateStart);
        // Worked out afresh each frame, so opening the console or losing focus withdraws the lock
        // request on the next pass even if the game still wants it.
        if (!driving && !held)
            winInput.lockForLook(input.pointerLockRequested() && !overlay.consoleOpen() &&
                                     (SDL_GetWindowFlags(s.window) & SDL_WINDOW_INPUT_FOCUS),
                                 input);
        // The update itself may have asked to quit; nothing more is drawn then.
        if (engine.app().quitRequested()) break;

        const Uint64 renderStart = SDL_GetPerformanceCounter();
        renderer.draw(engine, w, h);

        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplSDL2_NewFrame();
        ImGui::NewFrame();
        // The background list lies behind all ImGui windows, so the game's UI covers the 3D view
        // while the overlay stays on top. A captured mouse is passed as -1, outside the window, so
        // no button lights up.
        painter.paint(*ImGui::GetBackgroundDrawList(),
                      {static_cast<float>(ww), static_cast<float>(wh)},
                      winInput.mouseCaptured() ? glm::vec2(-1.0f) : winInput.cursor());
        timings.shapes = renderer.stats().shapes;
        timings.partsDrawn = renderer.stats().drawn;
        timings.drawCalls = renderer.stats().drawCalls;
        timings.uiElements = painter.elementsPainted();
        // renderMs and frameMs are set later in the loop, so the overlay shows the previous
        // frame's values for them, next to this frame's updateMs.
        overlay.draw(engine, timings);
        saveNotice.draw(engine.prefs(), ImGui::GetTime());
        ImGui::Render();
        glViewport(0, 0, w, h);
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
        if (overlay.statsOpen() || screenshot)
            glFinish();  // so the figure covers the GPU's work too
        timings.renderMs = msSince(renderStart);

        ++framesDrawn;
        totalUpdateMs += timings.updateMs;
        totalRenderMs += timings.renderMs;
        // Frames count from 1: with opts.frames = 3 the picture is taken after the third is drawn,
        // and 0 or less means the first.
        if (screenshot && framesDrawn >= std::max(1, opts.frames)) {
            if (writeScreenshot(opts.screenshot, w, h)) {
                std::printf(
                    "screenshot written to %s (%dx%d, frame %d; per frame %.1f ms update, %.1f ms "
                    "render, "
                    "%d shapes, %d parts drawn)\n",
                    opts.screenshot.c_str(), w, h, framesDrawn, totalUpdateMs / framesDrawn,
                    totalRenderMs / framesDrawn, renderer.stats().shapes, renderer.stats().drawn);
            } else {
                std::fprintf(stderr, "croaktown: cannot write screenshot %s\n",
                             opts.screenshot.c_str());
                exitCode = 1;
            }
            break;
        }
        SDL_GL_SwapWindow(s.window);
        // Taken after the swap, so unlike renderMs it includes any wait for the display's refresh.
        timings.frameMs = msSince(frameStart);
    }
    winInput.releaseMouse();
    // Closing the window, quitting from the console or finishing a replay or screenshot hasn't
    // told the engine yet, so it is told here; a quit it already knows of isn't repeated.
    if (!engine.app().quitRequested()) engine.quit();
    return exitCode;
}

}  // namespace ct
