#pragma once
// The engine: the scene-object world, the frame, scenes, time, input, routines, and the
// services that the other platform modules attach (physics, settings, HTTP, ...).
//
// One frame: input -> physics step -> starts -> UI events -> updates -> due routines and timed
// calls -> animation -> late work (destroys, scene load, loaded notification) -> end of frame
// (settings commit). The renderer and the GUI pass come after step().

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/device.h"
#include "platform/core/diagnostics.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/scheduler.h"
#include "platform/core/time.h"

namespace engine {

class SceneLoader;
class Gui;

enum class Phase { Physics, BeforeUpdate, AfterUpdate, EndOfFrame };

class Engine {
  public:
    // dataDir holds scenes/, prefabs/, clips/ and project.json.
    explicit Engine(std::filesystem::path dataDir);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // --- The frame ------------------------------------------------------------------------
    // Runs one frame. With a fixed step (headless) every frame is exactly 1/60 s; otherwise the
    // real time given, capped at 1/10 s.
    void step(double realDelta = Time::kHeadlessFrame);
    void setFixedStep(bool fixed) { fixedStep_ = fixed; }
    bool fixedStep() const { return fixedStep_; }
    // The immediate-mode GUI pass, after rendering.
    void guiPass(Gui& gui);

    const Time& time() const { return time_; }
    float deltaTime() const { return time_.deltaTime; }
    float timeScale() const { return time_.timeScale; }
    void setTimeScale(float s) { time_.timeScale = s < 0 ? 0 : s; }
    int64_t frame() const { return time_.frameCount; }

    // --- Objects ----------------------------------------------------------------------------
    // A new, active, empty object in the world (under parent when given).
    GameObject* createObject(std::string name, GameObject* parent = nullptr);
    // Puts objects built off-world (by the loader) into the world: awake and enable in order.
    void adopt(std::vector<std::unique_ptr<GameObject>> objects);

    // First object with this name in load order, inactive ones included.
    GameObject* find(std::string_view name) const;
    // Full path from the scene root: "UI Root/Panel - SubmitBoard/NameText".
    GameObject* findPath(std::string_view path) const;
    // A unique name or a full path, as scripts and scene data refer to objects.
    // Sets *why when there is no such object or the name is not unique.
    GameObject* resolve(std::string_view ref, std::string* why = nullptr) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    GameObject* objectById(uint64_t id) const;

    template <class T>
    T* findComponent(bool activeOnly = true) const {
        for (auto& o : objects_) {
            if (activeOnly && !o->activeInHierarchy()) continue;
            if (auto* c = o->get<T>()) return c;
        }
        return nullptr;
    }

    // An object made from a named resource ("Prefabs/ScoreCoin", "bullet") at a world
    // position and rotation. Throws SceneError when the resource does not exist or is broken.
    GameObject* instantiate(std::string_view resource, Vec3 position, Quat rotation);
    // Destroyed at the end of this frame, or after delay seconds of scaled time.
    void destroy(GameObject* obj, double delay = 0);
    // The object's root survives scene loads.
    void dontDestroyOnLoad(GameObject* obj);

    // --- Scenes ---------------------------------------------------------------------------
    // Takes effect at the end of the frame; a scene that cannot be loaded is logged and the
    // game stays where it is.
    void loadScene(std::string name);
    // Loads at once, outside a frame (start-up, tests). Throws SceneError.
    void loadSceneNow(const std::string& name);
    const std::string& activeScene() const { return activeScene_; }
    const std::string& pendingScene() const { return pendingScene_; }
    int onSceneLoaded(std::function<void(const std::string&)> fn);
    void removeSceneLoaded(int id);
    SceneLoader& loader() { return *loader_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }

    // --- Layers (project data) ------------------------------------------------------------
    int layerIndex(std::string_view name) const;  // -1 when unknown
    const std::string& layerName(int index) const;
    bool layersCollide(int a, int b) const;
    const std::vector<std::string>& layerNames() const { return layers_; }

    // --- Input, screen, device, clock, chance ---------------------------------------------
    Input& input() { return input_; }
    Screen& screen() { return screen_; }
    Device& device() { return device_; }
    Clock& clock() { return clock_; }
    Random& random() { return random_; }
    void queueAppPause(bool paused);
    void queueAppFocus(bool focused);

    Scheduler& scheduler() { return scheduler_; }
    Diagnostics& diagnostics() { return diagnostics_; }

    // --- Services and hooks for the other platform modules ---------------------------------
    template <class T>
    void provide(std::shared_ptr<T> s) {
        services_[typeid(T)] = std::static_pointer_cast<void>(std::move(s));
        servicesByInfo_.clear();
    }
    // Asked several times a frame: a service found once is found again by the address of its
    // type's type_info, without hashing the type's name.
    template <class T>
    T* service() const {
        if (auto memo = servicesByInfo_.find(&typeid(T)); memo != servicesByInfo_.end())
            return static_cast<T*>(memo->second);
        auto it = services_.find(typeid(T));
        if (it == services_.end()) return nullptr;
        servicesByInfo_[&typeid(T)] = it->second.get();
        return static_cast<T*>(it->second.get());
    }
    template <class T>
    T& require() const {
        if (auto* s = service<T>()) return *s;
        throw std::logic_error(std::string("engine service missing: ") + typeid(T).name());
    }
    int addHook(Phase phase, std::function<void()> fn);
    void removeHook(int id);

    // --- The callback boundary -------------------------------------------------------------
    // Runs one callback of a component; an exception ends it, is logged once with the
    // component and callback names, and the frame goes on. Returns false when it threw.
    template <class F>
    bool safeCall(Component* c, std::string_view callback, F&& f) {
        try {
            f();
            return true;
        } catch (const std::exception& e) {
            reportException(c, callback, e.what());
        } catch (...) {
            reportException(c, callback, "unknown exception");
        }
        return false;
    }
    void reportException(Component* c, std::string_view callback, std::string_view what);

    // Calls fn on every active, enabled behaviour of obj, each at the callback boundary.
    void sendToBehaviours(GameObject& obj, std::string_view callback,
                          const std::function<void(Behaviour&)>& fn);

    // --- Quitting --------------------------------------------------------------------------
    void quit() { quit_ = true; }
    bool quitRequested() const { return quit_; }

    // Internal: called by GameObject and Component.
    uint64_t allocateObjectId() { return nextObjectId_++; }
    void onActivated(GameObject& obj);
    void onDeactivated(GameObject& obj);
    void componentAdded(GameObject& obj, Component& c);
    void componentEnabledChanged(Component& c);

    // The components of exactly this type that are enabled on active objects (their onEnable
    // ran and their onDisable has not), in the order they were switched on: what a frame looks
    // for (cameras, anchors) without going through every object.
    template <class T>
    std::vector<T*> enabledOfType() const {
        std::vector<T*> out;
        for (Component* c : enabledOfType(typeid(T)))
            out.push_back(static_cast<T*>(c));
        return out;
    }
    const std::vector<Component*>& enabledOfType(const std::type_info& type) const;

  private:
    void loadProject();
    void runStarts();
    void runUpdates();
    void lateWork();
    void runHooks(Phase p);
    void dispatchAppEvents();
    // Destroys these objects with their subtrees at once.
    void destroyNow(const std::vector<GameObject*>& roots);
    void collectSubtree(GameObject* obj, std::vector<GameObject*>& out);
    void swapScene(const std::string& name, std::vector<std::unique_ptr<GameObject>> staged);
    void wake(Component& c);
    void markEnabled(Component& c, bool on);
    std::vector<Component*>& enabledList(const std::type_info& type);
    void disableBroken(Component& c, std::string_view callback);

    std::filesystem::path dataDir_;
    std::unique_ptr<SceneLoader> loader_;
    Time time_;
    bool fixedStep_ = true;
    bool quit_ = false;
    Input input_;
    Screen screen_;
    Device device_;
    Clock clock_;
    Random random_;
    Scheduler scheduler_{*this};
    Diagnostics diagnostics_;

    uint64_t nextObjectId_ = 1;
    uint64_t nextComponentOrder_ = 1;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::unordered_map<uint64_t, GameObject*> byId_;
    std::vector<Behaviour*> behaviours_;  // creation order; null where one was destroyed
    // Where in behaviours_ the update or the GUI pass has something to call: most behaviours
    // have the empty default of one or both, and a frame walks hundreds. Made again when the
    // list changes or a pass finds another default.
    struct PassList {
        std::vector<uint32_t> at;
        bool stale = true;
    };
    PassList updateList_, guiList_;
    template <class Skip>
    const std::vector<uint32_t>& passList(PassList& list, Skip skip);
    void behavioursChanged() { updateList_.stale = guiList_.stale = true; }
    std::vector<Component*> pendingStart_;
    // Something joined the list or was switched on since it was last walked: a walk that would
    // only find every waiting component still off is skipped.
    bool startsDue_ = false;
    std::vector<uint64_t> destroyQueue_;  // ids: an entry may go with an earlier subtree
    struct DelayedDestroy {
        double due;
        uint64_t id;
    };
    std::vector<DelayedDestroy> delayedDestroys_;

    std::string activeScene_;
    std::string pendingScene_;
    std::vector<std::pair<int, std::function<void(const std::string&)>>> sceneLoaded_;
    int nextListenerId_ = 1;

    std::vector<std::string> layers_;
    std::vector<uint32_t> collisionMask_;

    std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
    mutable std::unordered_map<const std::type_info*, void*> servicesByInfo_;
    std::unordered_map<std::type_index, std::vector<Component*>> enabledByType_;
    // The same lists by the address of a type's type_info (null: the type has none yet).
    mutable std::unordered_map<const std::type_info*, std::vector<Component*>*> enabledByInfo_;
    struct Hook {
        int id;
        // Shared, so that a hook that removes itself runs to its end without a copy of the
        // function in every frame.
        std::shared_ptr<const std::function<void()>> fn;
    };
    // By phase, each in the order added.
    std::array<std::vector<Hook>, size_t(Phase::EndOfFrame) + 1> hooks_;
    int nextHookId_ = 1;

    std::vector<std::pair<bool, bool>> appEvents_;  // (isPause, value)
};

}  // namespace engine
