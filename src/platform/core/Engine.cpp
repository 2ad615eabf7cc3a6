/*
 * Runs one game session: it steps the frames, sends scripts their callbacks through guard, and
 * moves objects and scenes in and out. A frame goes through fixed steps, starts, updates,
 * scheduled calls and routines, late updates and the systems' turns, and ends in endOfFrame. Flags
 * on each component (awoken, enableNotified, started, inPasses) record what it has been told, so
 * waking or listing it again repeats no callback. Changes to the object trees only set
 * orderDirty_; a later pass renumbers the components. Requests made through destroy and loadScene
 * wait for endOfFrame, so the passes do not lose objects halfway.
 */
#include "platform/core/Engine.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include <fmt/format.h>

#include "platform/core/FileRead.h"
#include "platform/core/JsonDepth.h"
#include "platform/core/SceneBuilder.h"
#include "platform/prefs/FolderLock.h"
#include "platform/prefs/Prefs.h"

namespace ct {

namespace {
// Set by the constructor and cleared as the destructor's last step, so code run while the scenes
// are torn down can still call current().
Engine* g_current = nullptr;

// Accepts 1 to 128 letters, digits, underscores, hyphens and spaces. Dots and slashes fail, so a
// name like "../x" cannot lead out of the scenes folder.
bool plainName(const std::string& n) {
    if (n.empty() || n.size() > 128) return false;
    // The cast matters: isalnum is undefined for a negative value, which a plain char may hold for
    // bytes above 127.
    for (char ch : n)
        if (!(std::isalnum(static_cast<unsigned char>(ch)) || ch == '_' || ch == '-' || ch == ' '))
            return false;
    return true;
}
}  // namespace

// The seed is read from cfg_ and not from cfg, which has been moved from by then; this relies on
// cfg_ being declared before random_.
Engine::Engine(EngineConfig cfg) : cfg_(std::move(cfg)), random_(cfg_.seed) {
    // Thrown before g_current is touched, and a constructor that throws runs no destructor, so the
    // engine already running stays current.
    if (g_current) throw std::logic_error("only one engine may run at a time");
    g_current = this;
    log_.setEcho(cfg_.echoLog);
    app_.setHeadless(cfg_.headless);
    app_.setLog(&log_);
    templates_.setDir((std::filesystem::path(cfg_.assetsDir) / "templates").string());
    openPrefs();
    survivorScene_ = std::make_unique<Scene>("DontDestroyOnLoad");
}

// Picks one of three stores: without a data folder a memory store or one that refuses saves, with
// a folder held by another process a refusing one, and otherwise the file in the folder.
void Engine::openPrefs() {
    if (cfg_.dataDir.empty()) {
        prefs_ = cfg_.noDataDir.empty() ? std::make_unique<Prefs>()
                                        : Prefs::refused(cfg_.noDataDir, log_);
        return;
    }
    // The lock is taken before the store is opened. It is declared ahead of prefs_, and members
    // die in reverse order, so the store is gone before the lock is let go.
    dataLock_ = std::make_unique<FolderLock>(cfg_.dataDir);
    if (dataLock_->state() == FolderLock::State::Taken) {
        // Its defaults saved over the other copy's progress would undo what that one was told
        // was kept.
        const long pid = dataLock_->holder();
        prefs_ = Prefs::refused("another copy of the game" +
                                    (pid ? " (process " + std::to_string(pid) + ")" : "") +
                                    " is using the data folder '" + cfg_.dataDir + "'",
                                log_);
        return;
    }
    // Unavailable: the store itself will say what is wrong with the folder when it saves.
    prefs_ = Prefs::open((std::filesystem::path(cfg_.dataDir) / "prefs.sqlite3").string(), log_);
}

Engine::~Engine() {
    // Scripts may still reach the engine from their destructors' handles.
    tearingDown_ = true;
    // Scheduled calls and routines refer to components, so they go before the scenes that own
    // those components.
    scheduler_.clear();
    scene_.reset();
    pendingScene_.reset();
    asyncScene_.reset();
    survivorScene_.reset();
    // Systems outlive the scenes, so they are still there while objects and components are being
    // destroyed.
    systems_.clear();
    g_current = nullptr;
}

Engine& Engine::current() {
    if (!g_current) throw std::logic_error("no engine is running");
    return *g_current;
}

bool Engine::exists() { return g_current != nullptr; }

void logDebug(const std::string& text) { Engine::current().log().debug(text); }
void logError(const std::string& text) { Engine::current().log().error(text); }

// Gives the name of the object's actual class, since typeid on a reference to a polymorphic type
// looks at the object and not at the declared type.
std::string exceptionName(const std::exception& e) {
    if (dynamic_cast<const MissingReference*>(&e)) return "NullReferenceException";
    const char* raw = typeid(e).name();
    int status = 0;
    // __cxa_demangle returns memory from malloc, hence std::free as the deleter. If it fails, the
    // mangled name is returned instead.
    std::unique_ptr<char, void (*)(void*)> nice(abi::__cxa_demangle(raw, nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && nice ? std::string(nice.get()) : std::string(raw);
}

// Faults are told apart by their whole text, so the same message from two objects with different
// paths counts as two. Unscaled time is used, so the repeat limit still runs out while the time
// scale is 0.
void Engine::reportGuardFault(const Component* c, const char* what, const std::string& kind,
                              const std::string& message) {
    std::string where = c ? c->typeName() + "." + what : std::string(what);
    if (c) where += " on '" + objectPath(&c->gameObject()) + "'";
    std::string line = kind + " in " + where + ": " + message;
    // A fault in a per-frame callback repeats every frame; say it once every
    // few seconds instead of burying the log.
    auto [it, fresh] = lastFault_.try_emplace(line, unscaledTime_);
    if (!fresh) {
        // With the 5 second limit, a line logged at 10.0 is dropped at 12.0 and logged again at
        // 15.0, which then becomes the new starting point.
        if (unscaledTime_ - it->second < kFaultRepeatSeconds) return;
        it->second = unscaledTime_;
    }
    log_.error(std::move(line));
}

// ---- lifecycle ---------------------------------------------------------------

bool Engine::isLive(const GameObject& obj) const {
    const Scene* s = obj.scene();
    // A scene that is pending or still loading does not count, so objects in it get no callbacks
    // until swapScene wakes them. The null test keeps an engine without a scene from matching.
    return s && ((scene_ && s == scene_.get()) || s == survivorScene_.get());
}

// Wakes parents before children, and on each object finishes awake and onEnable for one component
// before going to the next. Loops go by index because a callback may add components or children
// and move the vectors' storage.
void Engine::wakeTree(GameObject& obj) {
    if (!obj.activeInHierarchy()) return;
    for (size_t i = 0; i < obj.components().size(); ++i) {
        Component* c = obj.components()[i].get();
        if (!c->alive()) continue;
        // The flag is set before the call, so a callback that leads back here, say by switching
        // the object off and on, does not run awake twice.
        if (!c->awoken) {
            c->awoken = true;
            guard(c, "awake", [&] { c->awake(); });
        }
        // The callback may have switched the object off; the rest of its components and its
        // children then wait for the next activation.
        if (!obj.activeInHierarchy()) return;
        if (c->enabled() && !c->enableNotified) {
            c->enableNotified = true;
            guard(c, "onEnable", [&] { c->onEnable(); });
        }
        if (!obj.activeInHierarchy()) return;
    }
    eachSystem([&](System& s) { s.objectActivated(obj); });
    for (size_t i = 0; i < obj.children().size(); ++i) {
        GameObject& ch = *obj.children()[i];
        if (ch.activeSelf()) wakeTree(ch);
    }
}

// Runs in the opposite direction to wakeTree: children are put to sleep before their parent's
// components.
void Engine::sleepTree(GameObject& obj) {
    for (size_t i = 0; i < obj.children().size(); ++i) {
        GameObject& ch = *obj.children()[i];
        // Asks for the child's own flag, because activeInHierarchy can already be false here when
        // an ancestor was switched off.
        if (ch.activeSelf()) sleepTree(ch);
    }
    for (auto& up : obj.components()) {
        Component* c = up.get();
        // Raised outside the enableNotified test, so it moves for disabled components too;
        // startCoroutine accepts those as long as their object is active.
        ++c->routineEpoch;
        if (c->enableNotified) {
            c->enableNotified = false;
            guard(c, "onDisable", [&] { c->onDisable(); });
        }
    }
    eachSystem([&](System& s) { s.objectDeactivated(obj); });
}

void Engine::objectActivated(GameObject& obj) {
    // Marked before waking, so a type search made inside awake walks the trees and does not rely
    // on outdated order keys.
    markOrderDirty();
    wakeTree(obj);
}

void Engine::objectDeactivated(GameObject& obj) {
    markOrderDirty();
    sleepTree(obj);
}

// Catches a new component up with its object. If the object is not live or not active, awoken
// stays false and wakeTree makes the calls later.
void Engine::componentAdded(GameObject& obj, Component& c) {
    if (!isLive(obj)) return;
    markOrderDirty();
    if (!obj.activeInHierarchy()) return;
    c.awoken = true;
    guard(&c, "awake", [&] { c.awake(); });
    // Checked afresh after awake, which may have disabled the component, switched off the object,
    // or already brought about onEnable through componentEnabled.
    if (c.enabled() && obj.activeInHierarchy() && !c.enableNotified) {
        c.enableNotified = true;
        guard(&c, "onEnable", [&] { c.onEnable(); });
    }
    eachSystem([&](System& s) { s.componentEnabled(c, true); });
}

void Engine::componentEnabled(Component& c, bool on) {
    // Nothing is sent on an inactive object: wakeTree reads enabled() when the object comes on,
    // and sleepTree has already sent onDisable.
    if (!c.gameObject().activeInHierarchy()) return;
    // enableNotified makes the script calls alternate: enabling twice in a row sends onEnable
    // once, and disabling what was never enabled sends no onDisable.
    if (on && !c.enableNotified) {
        if (!c.awoken) {
            c.awoken = true;
            guard(&c, "awake", [&] { c.awake(); });
        }
        c.enableNotified = true;
        guard(&c, "onEnable", [&] { c.onEnable(); });
    } else if (!on && c.enableNotified) {
        c.enableNotified = false;
        ++c.routineEpoch;
        guard(&c, "onDisable", [&] { c.onDisable(); });
    }
    eachSystem([&](System& s) { s.componentEnabled(c, on); });
}

// ---- frame -------------------------------------------------------------------

void Engine::rebuildOrder() {
    // The lists are emptied and refilled in one walk, scene first and survivors after it, so
    // survivors get the higher keys.
    for (PassList* l : {&starts_, &fixedUpdates_, &updates_, &lateUpdates_}) l->clear();
    uint64_t key = 0;
    auto add = [&](GameObject& o) {
        for (auto& c : o.components()) {
            // Keys count components, not objects: a root with two components takes 0 and 1, and
            // its first child starts at 2. Inactive components are numbered too, so they have a
            // place when they are switched on later.
            c->orderKey = key++;
            // The lists were just cleared, so the flag must follow; left true, it would make
            // joinPasses return at once and the component would get no callbacks.
            c->inPasses = false;
            if (c->isActiveAndEnabled()) joinPasses(*c);
        }
    };
    if (scene_) scene_->forEach(add);
    survivorScene_->forEach(add);
    orderDirty_ = false;
}

// A component is either in starts_ or, once started, in the list of each per-frame hook it listens
// to. inPasses guards against listing it twice.
void Engine::joinPasses(Component& c) {
    if (c.inPasses) return;
    c.inPasses = true;
    if (!c.started) {
        starts_.insert(c);
        return;
    }
    if (c.listens(hook::kFixedUpdate)) fixedUpdates_.insert(c);
    if (c.listens(hook::kUpdate)) updates_.insert(c);
    if (c.listens(hook::kLateUpdate)) lateUpdates_.insert(c);
}

// Must mirror joinPasses exactly: it looks at started to decide where the component is listed, so
// started may only change while inPasses is false or the lists are corrected with it.
void Engine::leavePasses(Component& c) {
    if (!c.inPasses) return;
    c.inPasses = false;
    if (!c.started) {
        starts_.erase(c);
        return;
    }
    if (c.listens(hook::kFixedUpdate)) fixedUpdates_.erase(c);
    if (c.listens(hook::kUpdate)) updates_.erase(c);
    if (c.listens(hook::kLateUpdate)) lateUpdates_.erase(c);
}

void Engine::componentActiveChanged(Component& c, bool active) {
    // During teardown the passes will not run again, so components that die with their scenes
    // leave the lists alone.
    if (tearingDown_) return;
    if (active)
        joinPasses(c);
    else
        leavePasses(c);
}

void Engine::retire(Component& c) {
    // Killed first, so that the refreshed active flag comes out false and the component is taken
    // off the lists.
    c.kill();
    c.refreshActive();
}

void Engine::runStarts() {
    if (orderDirty_) rebuildOrder();
    // Each started component stays in the list until the pass is over and is
    // swept out then: erasing each from the front as it started moved the
    // rest of the list every time, n * n / 2 moves for a scene of n components.
    starts_.run([&](Component& c) {
        // inPasses is cleared before started is set so that joinPasses does not return early and
        // puts the component into its per-frame lists.
        const bool listed = c.inPasses;
        c.inPasses = false;
        // Set before start() runs: if start disables the component, leavePasses then looks in the
        // per-frame lists, and a start that throws is not tried again.
        c.started = true;
        if (listed) joinPasses(c);
        if (c.listens(hook::kStart)) guard(&c, "start", [&] { c.start(); });
    });
    starts_.eraseIf([](const Component& c) { return c.started; });
}

void Engine::fixedSteps() {
    fixedAcc_ += dt_;
    // The small margin lets a sum that rounding left just short of 0.02 count as a full step.
    while (fixedAcc_ >= kFixedStep - 1e-9) {
        fixedAcc_ -= kFixedStep;
        ++fixedStepCount_;
        // Repeated for each step, so a component added during one step has had its start before
        // the next step calls it.
        runStarts();
        inFixed_ = true;
        fixedUpdates_.run(
            [&](Component& c) { guard(&c, "fixedUpdate", [&] { c.fixedUpdate(); }); });
        eachSystem([&](System& s) { s.fixedStep(kFixedStep); });
        inFixed_ = false;
    }
}

// The order is a contract for scripts: everything sees time_ already moved on by the whole frame,
// fixed steps included, and update comes before due calls, routines and lateUpdate.
void Engine::frame(double dt) {
    if (dt < 0) dt = 0;
    // Called before inFrame_ is set, because toTape drops entries while that flag is true.
    if (tape_) tape_->frameStarting(dt);
    inFrame_ = true;
    unscaledDt_ = dt;
    dt_ = dt * timeScale_;
    unscaledTime_ += dt;
    time_ += dt_;

    eachSystem([&](System& s) { s.beginFrame(); });
    fixedSteps();

    // Needed again after fixedSteps, which may have run no step at all or left new components
    // behind in its last one.
    runStarts();
    updates_.run([&](Component& c) { guard(&c, "update", [&] { c.update(); }); });

    scheduler_.runDue(*this, time_);
    scheduler_.runRoutines(*this, time_, frameCount_);

    // Updates and routines may have created objects. Rebuilding here lists those not yet started
    // only in starts_, so their first lateUpdate comes in the next frame, after start.
    if (orderDirty_) rebuildOrder();
    lateUpdates_.run([&](Component& c) { guard(&c, "lateUpdate", [&] { c.lateUpdate(); }); });
    eachSystem([&](System& s) { s.lateUpdate(); });
    eachSystem([&](System& s) { s.animate(); });
    eachSystem([&](System& s) { s.draw(); });

    endOfFrame();
    // Counted after endOfFrame, so callbacks throughout the frame see one number and a wait for
    // frameCount() + 1 means the next frame.
    ++frameCount_;
    inFrame_ = false;
    if (tape_) tape_->frameEnded();
}

void Engine::runFrames(int n) {
    for (int i = 0; i < n && !app_.quitRequested(); ++i) frame(cfg_.frameTime);
}

void Engine::runSeconds(double seconds) {
    // Rounds up to whole frames: 0.11 s at 1/60 is 6.6 and gives 7. The margin keeps a quotient
    // such as 60.0000000001 from giving 61.
    int n = static_cast<int>(std::ceil(seconds / cfg_.frameTime - 1e-9));
    runFrames(n);
}

// ---- destruction -------------------------------------------------------------

void Engine::destroy(GameObject* obj, float delay) {
    if (!obj || !obj->alive()) return;
    // The delay runs on scaled time. Zero or a negative delay means the end of the current frame,
    // not at once.
    if (delay > 0) {
        scheduler_.scheduleDestroy(*obj, true, time_ + delay);
        return;
    }
    // The mark keeps an object from being queued twice.
    if (obj->markedForDestroy()) return;
    obj->markDestroy();
    destroyQueue_.push_back(obj);
}

void Engine::destroy(Component* c, float delay) {
    if (!c || !c->alive()) return;
    if (delay > 0) {
        scheduler_.scheduleDestroy(*c, false, time_ + delay);
        return;
    }
    // The queue itself is searched, so a repeated request adds no second entry.
    if (std::find(componentDestroyQueue_.begin(), componentDestroyQueue_.end(), c) ==
        componentDestroyQueue_.end())
        componentDestroyQueue_.push_back(c);
}

// Goes through children, then components, then the object itself. It sends the last callbacks and
// marks things dead but detaches nothing; that is left to destroyNow and swapScene.
void Engine::finishDestroy(GameObject& obj) {
    for (size_t i = 0; i < obj.children().size(); ++i) finishDestroy(*obj.children()[i]);
    for (auto& c : obj.components()) {
        // A component that never had awake gets no onDestroy. Systems hear of each component
        // before retire, while it still counts as alive.
        if (c->awoken) guard(c.get(), "onDestroy", [&] { c->onDestroy(); });
        eachSystem([&](System& s) { s.componentDestroyed(*c); });
        retire(*c);
    }
    eachSystem([&](System& s) { s.objectDestroyed(obj); });
    obj.kill();
}

// Sleeping comes first, so onDisable precedes onDestroy. Objects outside the live scenes are
// detached without callbacks.
void Engine::destroyNow(GameObject* obj) {
    bool live = isLive(*obj);
    if (live && obj->activeInHierarchy()) sleepTree(*obj);
    if (live) finishDestroy(*obj);
    std::unique_ptr<GameObject> owned;
    if (obj->parent())
        owned = obj->parent()->detachChild(obj);
    else if (obj->scene())
        owned = obj->scene()->detachRoot(obj);
    markOrderDirty();
}

void Engine::endOfFrame() {
    // Destruction may queue more destruction (onDestroy handlers); drain it all.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        // The batch is moved out, so requests made by handlers land in a fresh queue for the next
        // turn and do not disturb this loop.
        auto comps = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        for (Component* c : comps) {
            if (!c->alive()) continue;
            if (c->enableNotified) {
                c->enableNotified = false;
                guard(c, "onDisable", [&] { c->onDisable(); });
            }
            if (c->awoken) guard(c, "onDestroy", [&] { c->onDestroy(); });
            eachSystem([&](System& s) { s.componentDestroyed(*c); });
            // Retired before removal, so no pass list still holds the component when its object
            // lets go of it.
            retire(*c);
            c->gameObject().removeComponent(c);
            markOrderDirty();
        }
        auto objs = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (GameObject* o : objs) {
            // A parent destroyed earlier in this batch took its children along.
            if (!o->alive()) continue;
            destroyNow(o);
        }
    }
    // Comes before the pendingScene_ test, so a background load that becomes ready is swapped in
    // during this same call.
    advanceAsync();
    if (pendingScene_) swapScene();
    eachSystem([&](System& s) { s.endFrame(); });
}

// ---- scenes ------------------------------------------------------------------

std::unique_ptr<Scene> Engine::buildScene(const std::string& name, const Json& doc,
                                          const std::string& file,
                                          std::vector<std::string>& errors) {
    if (!doc.is_object()) {
        errors.push_back(file + ": a scene file must hold a JSON object");
        return nullptr;
    }
    // Building copies and walks the document recursively.
    if (jsonDeeperThan(doc)) {
        errors.push_back(file + ": nested deeper than " + std::to_string(kMaxJsonDepth) +
                         " levels");
        return nullptr;
    }
    auto scene = std::make_unique<Scene>(name);
    scene->file = file;
    if (auto it = doc.find("templates"); it != doc.end()) {
        if (!it->is_object()) {
            errors.push_back(file + ": \"templates\" must be an object of named templates");
        } else {
            // Copied into the scene, because spawn looks templates up long after the document has
            // been read.
            for (auto& [tname, tdoc] : it->items()) scene->templates[tname] = tdoc;
        }
    }
    for (auto& [key, _] : doc.items())
        if (key != "name" && key != "objects" && key != "templates")
            errors.push_back(file + ": unknown key \"" + key + "\"");
    // Check each template builds, so a broken one shows now and not mid-game.
    for (auto& [tname, tdoc] : scene->templates) {
        SceneBuilder tb(file + " template '" + tname + "'", templates_, &scene->templates);
        // The built object is dropped; only the errors matter here.
        tb.buildOne(tdoc, errors);
    }
    SceneBuilder b(file, templates_, &scene->templates);
    // A document without "objects" is valid and gives an empty scene.
    static const Json kNoObjects = Json::array();
    auto objects = doc.find("objects");
    auto roots = b.build(objects != doc.end() ? *objects : kNoObjects, errors);
    // One error anywhere refuses the whole scene. Errors are gathered up to this point, so a
    // single attempt reports as many as possible.
    if (!errors.empty()) return nullptr;
    for (auto& r : roots) scene->addRoot(std::move(r));
    return scene;
}

// Returns the parsed document, or null with a reason added to errors. The file is read on every
// call; only the parsed form goes through the cache.
static std::shared_ptr<const Json> readSceneFile(SceneFileCache& cache, const std::string& assets,
                                                 const std::string& name, std::string& file,
                                                 std::vector<std::string>& errors) {
    file = (std::filesystem::path(assets) / "scenes" / (name + ".json")).string();
    // Checked before the disk is touched.
    if (!plainName(name)) {
        errors.push_back("scene name '" + name + "' is not a plain name");
        return nullptr;
    }
    std::string text, error;
    switch (readRegularFile(file, text, error)) {
        case FileRead::Ok:
            break;
        case FileRead::Missing:
            errors.push_back("scene '" + name + "' couldn't be loaded: no file " + file);
            return nullptr;
        case FileRead::Refused:
            errors.push_back("scene '" + name + "' couldn't be loaded: " + error);
            return nullptr;
    }
    auto doc = cache.parse(file, text, error);
    if (!doc) errors.push_back(file + ": " + error);
    return doc;
}

// A success replaces any scene already waiting, so the last load in a frame wins; a failure leaves
// the waiting one in place.
bool Engine::loadSceneJson(const std::string& name, const Json& doc, const std::string& file,
                           std::vector<std::string>* errorsOut) {
    std::vector<std::string> errors;
    auto s = buildScene(name, doc, file, errors);
    for (auto& e : errors) log_.error(e);
    if (errorsOut) *errorsOut = errors;
    if (!s) return false;
    pendingScene_ = std::move(s);
    return true;
}

bool Engine::loadScene(const std::string& name, std::vector<std::string>* errorsOut) {
    // Noted before the file is read, so a load that fails is on the tape too.
    toTape({TapeEntry::Kind::Load, name});
    std::vector<std::string> errors;
    std::string file;
    auto doc = readSceneFile(sceneFiles_, cfg_.assetsDir, name, file, errors);
    if (!doc) {
        for (auto& e : errors) log_.error(e);
        if (errorsOut) *errorsOut = errors;
        return false;
    }
    return loadSceneJson(name, *doc, file, errorsOut);
}

std::shared_ptr<AsyncLoad> Engine::loadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncLoad>();
    op->sceneName = name;
    std::vector<std::string> errors;
    std::string file;
    if (auto doc = readSceneFile(sceneFiles_, cfg_.assetsDir, name, file, errors))
        asyncScene_ = buildScene(name, *doc, file, errors);
    for (auto& e : errors) log_.error(e);
    if (!asyncScene_) {
        op->failed = true;
        op->isDone = true;
        op->error = errors.empty() ? "scene '" + name + "' could not be built" : errors.front();
        return op;
    }
    async_ = op;
    asyncFrames_ = 0;
    return op;
}

void Engine::advanceAsync() {
    if (!async_) return;
    // The work is done up front; progress climbs over a few frames as a
    // loading bar expects, and holds at 0.9 until activation is allowed.
    ++asyncFrames_;
    // Gives 0.3, 0.6 and 0.9 on three successive calls, so a load begun during a frame can swap in
    // at the end of the second frame after it.
    async_->progress = std::min(0.9f, 0.3f * static_cast<float>(asyncFrames_));
    if (async_->progress >= 0.9f) {
        async_->progress = 0.9f;
        // Another load already waiting is not overwritten; this one tries again next frame.
        if (async_->allowSceneActivation && !pendingScene_) {
            pendingScene_ = std::move(asyncScene_);
            async_->progress = 1.0f;
            async_->isDone = true;
            async_.reset();
        }
    }
}

// All roots are put to sleep before any is destroyed, so an onDestroy handler finds the rest of
// the old scene still in place but disabled. Survivors are not touched.
void Engine::swapScene() {
    eachSystem([&](System& s) { s.sceneUnloading(); });
    if (scene_) {
        // The old scene stays the live one while its objects hear they are going.
        for (size_t i = 0; i < scene_->roots().size(); ++i) {
            GameObject& r = *scene_->roots()[i];
            if (r.activeSelf()) sleepTree(r);
        }
        for (size_t i = 0; i < scene_->roots().size(); ++i) finishDestroy(*scene_->roots()[i]);
        scene_.reset();
    }
    scene_ = std::move(pendingScene_);
    // The lookup holds a pointer into the scene, so it must be set anew before the wake loop,
    // where an awake may spawn from a template.
    templates_.setSceneTemplates(&scene_->templates);
    markOrderDirty();
    for (size_t i = 0; i < scene_->roots().size(); ++i) {
        GameObject& r = *scene_->roots()[i];
        if (r.activeSelf()) wakeTree(r);
    }
    eachSystem([&](System& s) { s.sceneLoaded(); });
}

void Engine::setScene(std::unique_ptr<Scene> s) {
    // Takes the place of a scene still waiting, and swaps without waiting for the end of the
    // frame.
    pendingScene_ = std::move(s);
    swapScene();
}

Scene& Engine::emptyScene(const std::string& name) {
    setScene(std::make_unique<Scene>(name));
    return *scene_;
}

// Moves the whole tree, found by climbing to the root. Both scenes count as live, so no callbacks
// are sent; only the order changes.
void Engine::dontDestroyOnLoad(GameObject& obj) {
    GameObject* root = &obj;
    while (root->parent()) root = root->parent();
    if (root->scene() == survivorScene_.get() || !root->scene()) return;
    auto owned = root->scene()->detachRoot(root);
    if (!owned) return;
    survivorScene_->addRoot(std::move(owned));
    markOrderDirty();
}

// ---- objects -----------------------------------------------------------------

GameObject& Engine::place(std::unique_ptr<GameObject> obj, GameObject* parent) {
    if (!scene_) emptyScene();
    // Taken before the move; ownership changes hands but the object stays at its address.
    GameObject& ref = *obj;
    if (parent)
        parent->adoptChild(std::move(obj));
    else
        scene_->addRoot(std::move(obj));
    markOrderDirty();
    return ref;
}

GameObject& Engine::createObject(const std::string& name, GameObject* parent) {
    GameObject& ref = place(std::make_unique<GameObject>(name), parent);
    if (isLive(ref) && ref.activeInHierarchy()) wakeTree(ref);
    return ref;
}

// Builds and places an object without waking it, so the caller can still position it. Failures are
// logged and give null.
GameObject* Engine::spawn(const Prefab& prefab, GameObject* parent) {
    const Json* doc = nullptr;
    try {
        doc = templates_.find(prefab.name);
    } catch (const std::exception& e) {
        log_.error(e.what());
        return nullptr;
    }
    if (!doc) {
        log_.error("no template named '" + prefab.name + "'");
        return nullptr;
    }
    std::vector<std::string> errors;
    SceneBuilder b("template '" + prefab.name + "'", templates_,
                   scene_ ? &scene_->templates : nullptr);
    auto root = b.buildOne(*doc, errors);
    if (!errors.empty() || !root) {
        for (auto& e : errors) log_.error(e);
        return nullptr;
    }
    return &place(std::move(root), parent);
}

GameObject* Engine::instantiate(const Prefab& prefab, GameObject* parent) {
    GameObject* obj = spawn(prefab, parent);
    if (obj && isLive(*obj) && obj->activeInHierarchy()) wakeTree(*obj);
    return obj;
}

GameObject* Engine::instantiate(const Prefab& prefab, const glm::vec3& pos, const glm::quat& rot,
                                GameObject* parent) {
    GameObject* obj = spawn(prefab, parent);
    if (!obj) return nullptr;
    // Placed before it wakes, so its scripts and bodies start where they belong.
    obj->transform().setPosition(pos);
    // The template's own rotation is kept and turned by rot: with an identity rot, a template
    // tilted by 90 degrees stays tilted.
    obj->transform().setRotation(rot * obj->transform().localRotation());
    if (isLive(*obj) && obj->activeInHierarchy()) wakeTree(*obj);
    return obj;
}

void Engine::forEachObject(const std::function<void(GameObject&)>& fn) const {
    if (scene_) scene_->forEach(fn);
    survivorScene_->forEach(fn);
}

std::vector<GameObject*> Engine::rootObjects() const {
    std::vector<GameObject*> out;
    if (scene_)
        for (auto& r : scene_->roots()) out.push_back(r.get());
    for (auto& r : survivorScene_->roots()) out.push_back(r.get());
    return out;
}

GameObject* Engine::findWithTag(const std::string& tag) const {
    const std::optional<Tag> t = Tag::existing(tag);
    GameObject* found = nullptr;
    if (!t) return found;
    forEachObject([&](GameObject& o) {
        // The walk cannot be cut short, so the found test is what keeps the first match.
        if (!found && o.activeInHierarchy() && o.compareTag(*t)) found = &o;
    });
    return found;
}

std::vector<GameObject*> Engine::findAllWithTag(const std::string& tag) const {
    const std::optional<Tag> t = Tag::existing(tag);
    std::vector<GameObject*> out;
    if (!t) return out;
    forEachObject([&](GameObject& o) {
        if (o.activeInHierarchy() && o.compareTag(*t)) out.push_back(&o);
    });
    return out;
}

// A leading slash means a path, tried in the scene and then among the survivors. Otherwise the
// first active object of that name wins.
GameObject* Engine::find(const std::string& pathOrName) const {
    if (!pathOrName.empty() && pathOrName[0] == '/') {
        if (scene_)
            if (GameObject* o = scene_->find(pathOrName)) return o;
        return survivorScene_->find(pathOrName);
    }
    GameObject* found = nullptr;
    forEachObject([&](GameObject& o) {
        if (!found && o.activeInHierarchy() && o.name() == pathOrName) found = &o;
    });
    return found;
}

// ---- calls -------------------------------------------------------------------

bool Engine::invoke(Component& c, const std::string& method, float delay) {
    const MethodInfo* m = c.type().method(method);
    if (!m || m->arg != ArgKind::None) {
        log_.error("invoke: " + c.typeName() + " has no method '" + method + "' to call by name");
        return false;
    }
    // The -1 stands for no repeat; it cannot clash with invokeRepeating, which accepts only rates
    // above 0. Negative delays count as 0.
    scheduler_.schedule(c, *m, time_ + std::max(0.0f, delay), -1.0);
    return true;
}

bool Engine::invokeRepeating(Component& c, const std::string& method, float delay, float rate) {
    const MethodInfo* m = c.type().method(method);
    if (!m || m->arg != ArgKind::None) {
        log_.error("invokeRepeating: " + c.typeName() + " has no method '" + method +
                   "' to call by name");
        return false;
    }
    // A rate of 0 would call the method without end inside one frame; every frame is update's job.
    if (!(rate > 0.0f)) {
        // The test is written as "not above 0" so that a NaN rate, which fails every comparison,
        // is refused as well.
        log_.error("invokeRepeating: " + c.typeName() + "." + method +
                   " needs a repeat rate above 0 (got " + fmt::format("{}", rate) +
                   "); not scheduled");
        return false;
    }
    scheduler_.schedule(c, *m, time_ + std::max(0.0f, delay), rate);
    return true;
}

void Engine::startCoroutine(Component& c, Coroutine&& routine) {
    // From here the handle is owned by hand: each way out must destroy it or pass it to the
    // scheduler.
    Coroutine::Handle h = routine.release();
    if (!h) return;
    if (!c.gameObject().activeInHierarchy()) {
        log_.error("startCoroutine: " + c.typeName() + " on '" + objectPath(&c.gameObject()) +
                   "' is inactive; the routine does not start");
        h.destroy();
        return;
    }
    // Runs at once up to its first wait, as callers expect.
    guard(&c, "coroutine", [&] {
        h.resume();
        // The routine keeps its exception in the promise; rethrowing it inside guard turns it into
        // an ordinary error line.
        if (h.promise().error) std::rethrow_exception(std::exchange(h.promise().error, nullptr));
    });
    if (h.done()) {
        h.destroy();
        return;
    }
    scheduler_.addRoutine(c, h);
}

// At time 2.0 in frame 10, a wait of 0.5 sets 2.5 and frame 11. The wait is in scaled time, so it
// stretches when the game is slowed.
void WaitSeconds::await_suspend(Coroutine::Handle h) const {
    Engine& e = Engine::current();
    h.promise().resumeAt = e.time() + seconds;
    h.promise().resumeFrame = e.frameCount() + 1;
}

void NextFrame::await_suspend(Coroutine::Handle h) const {
    Engine& e = Engine::current();
    // Zero is never later than time(), so only the frame number holds the routine back.
    h.promise().resumeAt = 0;
    h.promise().resumeFrame = e.frameCount() + 1;
}

void Engine::quit() {
    // Set before the handlers run, so a handler that calls quit again does not start a second
    // round.
    if (quitting_) return;
    quitting_ = true;
    if (tape_) tape_->quitting();
    forEachObject([&](GameObject& o) {
        if (!o.activeInHierarchy()) return;
        for (auto& c : o.components())
            if (c->alive() && c->enabled())
                guard(c.get(), "onApplicationQuit", [&] { c->onApplicationQuit(); });
    });
    // Saved after the handlers, so what they store is included.
    quitSaveFailed_ = !prefs_->save();
    app_.markQuit();
}

}  // namespace ct
