#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/App.h"
#include "platform/core/Coroutine.h"
#include "platform/core/GameObject.h"
#include "platform/core/PassList.h"
#include "platform/core/Random.h"
#include "platform/core/Reflection.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneFileCache.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Tape.h"
#include "platform/core/Templates.h"
#include "platform/log/Log.h"

namespace ct {

class Prefs;
class FolderLock;

struct EngineConfig {
    std::string assetsDir = "assets";
    std::string dataDir;  // empty: preferences live in memory only
    // With no dataDir: why the player's progress cannot be kept, so every save is refused
    // and says so; "" for a scratch store whose saves keep nothing by design.
    std::string noDataDir;
    uint64_t seed = 0;
    bool headless = true;
    bool echoLog = true;
    double frameTime = 1.0 / 60.0;  // headless frame time
};

// An engine module that takes part in the frame (physics, navigation, input...).
class System {
public:
    virtual ~System() = default;
    virtual void beginFrame() {}
    virtual void fixedStep(float dt) {}  // after the scripts' physics-step callbacks
    virtual void lateUpdate() {}
    virtual void animate() {}
    virtual void draw() {}
    virtual void endFrame() {}
    virtual void objectActivated(GameObject&) {}
    virtual void objectDeactivated(GameObject&) {}
    virtual void objectDestroyed(GameObject&) {}
    virtual void componentEnabled(Component&, bool on) {}
    virtual void componentDestroyed(Component&) {}
    virtual void sceneUnloading() {}
    virtual void sceneLoaded() {}
};

// A scene load in the background: progress stops at exactly 0.9 until
// activation is allowed.
struct AsyncLoad {
    std::string sceneName;
    float progress = 0.0f;
    bool allowSceneActivation = true;
    bool isDone = false;
    bool failed = false;
    std::string error;  // the first reason, when failed
};

class Engine {
public:
    explicit Engine(EngineConfig cfg = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();
    static bool exists();

    const EngineConfig& config() const { return cfg_; }

    // ---- frames --------------------------------------------------------
    void frame(double unscaledDt);
    void frame() { frame(cfg_.frameTime); }
    void runFrames(int n);
    void runSeconds(double seconds);

    // ---- time ----------------------------------------------------------
    double time() const { return time_; }
    double unscaledTime() const { return unscaledTime_; }
    float deltaTime() const { return static_cast<float>(dt_); }
    float unscaledDeltaTime() const { return static_cast<float>(unscaledDt_); }
    float fixedDeltaTime() const { return kFixedStep; }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    uint64_t frameCount() const { return frameCount_; }
    // Physics steps run since the engine began (several or none a frame).
    uint64_t fixedStepCount() const { return fixedStepCount_; }
    bool inFixedStep() const { return inFixed_; }
    bool inFrame() const { return inFrame_; }
    static constexpr float kFixedStep = 0.02f;

    // ---- scenes --------------------------------------------------------
    Scene* scene() const { return scene_.get(); }
    std::string sceneName() const { return scene_ ? scene_->name() : std::string(); }
    // Builds the scene now and swaps it in at the end of the frame. On any
    // fault the current scene stays and the errors are logged and returned.
    bool loadScene(const std::string& name, std::vector<std::string>* errors = nullptr);
    std::shared_ptr<AsyncLoad> loadSceneAsync(const std::string& name);
    // For tests and tools: build from a document instead of a file.
    bool loadSceneJson(const std::string& name, const Json& doc, const std::string& file,
                       std::vector<std::string>* errors = nullptr);
    // Puts a scene on screen now, waking its objects (tests, tools).
    void setScene(std::unique_ptr<Scene> s);
    Scene& emptyScene(const std::string& name = "Empty");
    bool loadPending() const { return pendingScene_ != nullptr; }
    void dontDestroyOnLoad(GameObject& obj);
    const std::vector<std::unique_ptr<GameObject>>& survivors() const {
        return survivorScene_->roots();
    }

    // ---- objects -------------------------------------------------------
    GameObject& createObject(const std::string& name, GameObject* parent = nullptr);
    GameObject* instantiate(const Prefab& prefab, const glm::vec3& pos, const glm::quat& rot,
                            GameObject* parent = nullptr);
    GameObject* instantiate(const Prefab& prefab, GameObject* parent = nullptr);
    void destroy(GameObject* obj, float delay = 0.0f);
    void destroy(Component* c, float delay = 0.0f);
    GameObject* findWithTag(const std::string& tag) const;
    std::vector<GameObject*> findAllWithTag(const std::string& tag) const;
    GameObject* find(const std::string& pathOrName) const;
    template <class T>
    T* findObjectOfType() const;
    // In scene order, from an index by type (a walk only while the order is
    // being rebuilt after objects came, went or moved).
    template <class T>
    std::vector<T*> findObjectsOfType() const;
    // Every object of the scene and the survivors, parents first.
    void forEachObject(const std::function<void(GameObject&)>& fn) const;
    std::vector<GameObject*> rootObjects() const;

    // ---- calls ---------------------------------------------------------
    bool invoke(Component& c, const std::string& method, float delay);
    bool invokeRepeating(Component& c, const std::string& method, float delay, float rate);
    void startCoroutine(Component& c, Coroutine&& routine);
    Scheduler& scheduler() { return scheduler_; }
    // Runs one script callback; a missing reference or other fault inside it
    // becomes one error line and ends only this callback.
    template <class F>
    bool guard(const Component* c, const char* what, F&& f);

    // ---- services ------------------------------------------------------
    Log& log() { return log_; }
    Random& random() { return random_; }
    Prefs& prefs() { return *prefs_; }
    App& app() { return app_; }
    Templates& templates() { return templates_; }
    void quit();  // quit handlers, then the store is saved
    // What watches the session's input (a recording or a replay); null for none.
    void setTape(Tape* tape) { tape_ = tape; }
    Tape* tape() const { return tape_; }
    // Input from outside a frame goes to the tape; what the frames feed themselves is theirs.
    void toTape(const TapeEntry& entry) {
        if (tape_ && !inFrame_) tape_->fed(entry);
    }
    // The save at quit was refused or failed: what was played since the last good save is lost.
    bool quitSaveFailed() const { return quitSaveFailed_; }

    template <class S>
    S& addSystem(std::unique_ptr<S> s) {
        S& ref = *s;
        systems_.push_back(std::move(s));
        systemBySlot_.clear();
        return ref;
    }
    // Scripts ask for systems every frame: the answer is kept per type.
    template <class S>
    S* system() const {
        const size_t slot = static_cast<size_t>(typeSlot<S>());
        if (slot < systemBySlot_.size() && systemBySlot_[slot].known)
            return static_cast<S*>(systemBySlot_[slot].system);
        S* found = nullptr;
        for (auto& s : systems_)
            if (auto* t = dynamic_cast<S*>(s.get())) {
                found = t;
                break;
            }
        if (slot >= systemBySlot_.size()) systemBySlot_.resize(slot + 1);
        systemBySlot_[slot] = {found, true};
        return found;
    }

    // ---- bookkeeping called by GameObject and Component -----------------
    void objectActivated(GameObject& obj);
    void objectDeactivated(GameObject& obj);
    void componentAdded(GameObject& obj, Component& c);
    void componentEnabled(Component& c, bool on);
    // A listed component's active-and-enabled flag changed: it joins or leaves the passes.
    void componentActiveChanged(Component& c, bool active);
    bool isLive(const GameObject& obj) const;
    void markOrderDirty() { orderDirty_ = true; }
    // `kind` names what was thrown ("NullReferenceException" for a missing reference).
    void reportGuardFault(const Component* c, const char* what, const std::string& kind,
                          const std::string& message);

private:
    void openPrefs();
    void runStarts();
    void fixedSteps();
    // Lists every live component in scene order and fills the passes anew.
    void rebuildOrder();
    void joinPasses(Component& c);
    void leavePasses(Component& c);
    void retire(Component& c);  // killed: out of every pass
    // By index: a system may add another system while it is being called.
    template <class Fn>
    void eachSystem(Fn&& fn) {
        for (size_t si = 0; si < systems_.size(); ++si) fn(*systems_[si]);
    }
    void endOfFrame();
    void swapScene();
    void wakeTree(GameObject& obj);
    void sleepTree(GameObject& obj);
    void destroyNow(GameObject* obj);
    void finishDestroy(GameObject& obj);
    void advanceAsync();
    // A new object under `parent`, or a root of the scene on screen (made if none).
    GameObject& place(std::unique_ptr<GameObject> obj, GameObject* parent);
    GameObject* spawn(const Prefab& prefab, GameObject* parent);
    std::unique_ptr<Scene> buildScene(const std::string& name, const Json& doc,
                                      const std::string& file, std::vector<std::string>& errors);

    EngineConfig cfg_;
    Log log_;
    Random random_;
    App app_;
    Templates templates_;
    SceneFileCache sceneFiles_;  // scene files parsed, kept across loads
    // Held from start to exit, so no second copy of the game saves into the same folder.
    std::unique_ptr<FolderLock> dataLock_;
    std::unique_ptr<Prefs> prefs_;
    Scheduler scheduler_;
    std::vector<std::unique_ptr<System>> systems_;
    struct KnownSystem {
        System* system = nullptr;
        bool known = false;
    };
    mutable std::vector<KnownSystem> systemBySlot_;

    std::unique_ptr<Scene> scene_;
    std::unique_ptr<Scene> pendingScene_;
    std::unique_ptr<Scene> survivorScene_;  // objects kept across scene loads
    std::shared_ptr<AsyncLoad> async_;
    std::unique_ptr<Scene> asyncScene_;
    int asyncFrames_ = 0;

    std::unordered_map<std::string, double> lastFault_;  // line -> when last logged
    static constexpr double kFaultRepeatSeconds = 5.0;
    // Each frame pass walks only the active, enabled components that take part in it.
    PassList starts_, fixedUpdates_, updates_, lateUpdates_;
    bool orderDirty_ = true;
    template <class T>
    void eachIndexedOfType(const std::function<void(Component&, T&)>& fn) const;
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;

    double time_ = 0, unscaledTime_ = 0, dt_ = 0, unscaledDt_ = 0, fixedAcc_ = 0;
    float timeScale_ = 1.0f;
    uint64_t frameCount_ = 0;
    uint64_t fixedStepCount_ = 0;
    bool inFixed_ = false;
    bool inFrame_ = false;
    Tape* tape_ = nullptr;
    bool quitting_ = false;
    bool quitSaveFailed_ = false;
    bool tearingDown_ = false;
};

// ---- shortcuts scripts use -------------------------------------------------
inline Engine& engine() { return Engine::current(); }
void logDebug(const std::string& text);
void logError(const std::string& text);
// What a caught fault was, for its error line: "NullReferenceException" for a
// missing reference, else the exception's class ("std::out_of_range").
std::string exceptionName(const std::exception& e);

template <class T>
void Engine::eachIndexedOfType(const std::function<void(Component&, T&)>& fn) const {
    auto scan = [&](const Scene& s) {
        s.typeIndex().forEachList([&](const std::vector<Component*>& list) {
            if (!componentAs<T>(list.front())) return;  // the whole list is of one type
            for (Component* c : list)
                if (c->alive() && c->gameObject().activeInHierarchy()) fn(*c, *componentAs<T>(c));
        });
    };
    if (scene_) scan(*scene_);
    scan(*survivorScene_);
}

template <class T>
T* Engine::findObjectOfType() const {
    T* found = nullptr;
    if (orderDirty_) {
        // New or moved objects have no place in the scene order yet: walk.
        forEachObject([&](GameObject& o) {
            if (found || !o.activeInHierarchy()) return;
            found = o.getComponent<T>();
        });
        return found;
    }
    uint64_t best = Component::kUnordered;
    eachIndexedOfType<T>([&](Component& c, T& t) {
        if (!found || c.orderKey < best) {
            found = &t;
            best = c.orderKey;
        }
    });
    return found;
}

template <class T>
std::vector<T*> Engine::findObjectsOfType() const {
    std::vector<T*> out;
    if (orderDirty_) {
        forEachObject([&](GameObject& o) {
            if (!o.activeInHierarchy()) return;
            for (auto& c : o.components())
                if (auto* t = componentAs<T>(c.get()); t && c->alive()) out.push_back(t);
        });
        return out;
    }
    std::vector<std::pair<uint64_t, T*>> keyed;
    eachIndexedOfType<T>([&](Component& c, T& t) { keyed.push_back({c.orderKey, &t}); });
    std::sort(keyed.begin(), keyed.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    out.reserve(keyed.size());
    for (auto& k : keyed) out.push_back(k.second);
    return out;
}

template <class F>
bool Engine::guard(const Component* c, const char* what, F&& f) {
    try {
        f();
        return true;
    } catch (const std::exception& e) {
        reportGuardFault(c, what, exceptionName(e), e.what());
    } catch (...) {
        reportGuardFault(c, what, "unknown exception", "not derived from std::exception");
    }
    return false;
}

}  // namespace ct
