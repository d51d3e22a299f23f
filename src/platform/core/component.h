#pragma once
// Components and behaviours. The lifecycle: awake (once, the first time the object is active)
// -> enable -> start (once, before the first update) -> update every frame -> disable ->
// destroy. A callback that throws ends that callback only; the engine logs it once.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace engine {

class Config;
class Engine;
class Gui;
class Behaviour;
class Collider;
struct ControllerColliderHit;
struct Collision;

class Component {
  public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const { return owner_->transform(); }
    Engine& engine() const { return owner_->engine(); }

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy(); }

    // Registered type name ("moveCharacter", "BoxCollider"), or the C++ name when unregistered.
    std::string_view typeName() const;

    // Reads the component's settings from scene data. Unknown keys are rejected by the loader.
    virtual void configure(Config&) {}

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

    // Scene objects by their given names, for binding at start. requireObject throws a clear
    // error naming the missing object and this component.
    GameObject* findObject(std::string_view name) const;
    GameObject& requireObject(std::string_view name) const;
    template <class T>
    T& requireComponent(GameObject& obj) const {
        if (auto* t = obj.get<T>()) return *t;
        missingComponent(obj, typeid(T));
    }

    uint64_t order() const { return order_; }
    bool started() const { return started_; }

  private:
    [[noreturn]] void missingComponent(GameObject& obj, const std::type_info& type) const;
    friend class Engine;
    friend class GameObject;
    friend class Behaviour;
    GameObject* owner_ = nullptr;
    // This component as a behaviour, or null: the engine asks in every frame, without a cast.
    Behaviour* behaviour_ = nullptr;
    uint64_t order_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;  // onEnable ran and onDisable has not yet
    bool destroyed_ = false;
};

// A scripted component: it gets the per-frame update and the game's event callbacks, and can
// run waiting routines and timed calls.
class Behaviour : public Component {
  public:
    Behaviour() { behaviour_ = this; }
    ~Behaviour() override;

    // The empty defaults note that they are: the frame then passes over them (most behaviours
    // have no GUI, and many no update).
    virtual void update() { noUpdate_ = true; }
    virtual void onApplicationPause(bool /*paused*/) {}
    virtual void onApplicationFocus(bool /*focused*/) {}
    virtual void onControllerColliderHit(const ControllerColliderHit&) {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onCollisionEnter(const Collision&) {}
    virtual void onGUI(Gui&) { noGui_ = true; }
    virtual void onSceneLoaded(const std::string& /*scene*/) {}

    // Routines. A named routine can be stopped by that name; every instance under it stops.
    uint64_t startRoutine(Routine routine);
    uint64_t startRoutine(std::string name, Routine routine);
    void stopRoutine(uint64_t id);
    void stopRoutine(std::string_view name);
    void stopAllRoutines();

    // Timed calls by name, in scaled seconds.
    void invoke(std::string name, double delay, std::function<void()> fn);
    void invokeRepeating(std::string name, double delay, double period, std::function<void()> fn);
    void cancelInvoke(std::string_view name);
    void cancelInvoke();
    bool isInvoking(std::string_view name) const;

  private:
    friend class Engine;
    bool noUpdate_ = false, noGui_ = false;
};

}  // namespace engine
