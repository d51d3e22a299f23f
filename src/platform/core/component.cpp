/*
 * Passes a component's requests on to the engine that its game object belongs to, and turns failed
 * scene lookups into errors that name the asker. Routines and timed calls go to the scheduler
 * together with this behaviour's pointer, by which they are later stopped by name or all at once.
 * Methods that reach engine() without testing owner_ need the component to be attached to an
 * object first.
 */
#include "platform/core/component.h"

#include <typeinfo>

#include "platform/core/config.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"

namespace engine {

// The flag changes before the engine is told, so the engine sees the new state; outside the world
// only the flag is kept.
void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (owner_ && owner_->inWorld()) engine().componentEnabledChanged(*this);
}

std::string_view Component::typeName() const {
    if (auto* t = Registry::instance().of(*this)) return t->name;
    return typeid(*this).name();
}

GameObject* Component::findObject(std::string_view name) const {
    return engine().find(name);
}

GameObject& Component::requireObject(std::string_view name) const {
    if (auto* o = engine().find(name)) return *o;
    throw SceneError(std::string(typeName()) + " on '" + gameObject().path() + "': scene object '" +
                     std::string(name) + "' not found in scene \"" + engine().activeScene() + "\"");
}

void Component::missingComponent(GameObject& obj, const std::type_info& type) const {
    throw SceneError(std::string(typeName()) + " on '" + gameObject().path() + "': object '" +
                     obj.path() + "' has no " + Registry::instance().nameOf(type));
}

// The scheduler's entries refer to this behaviour by pointer, so both kinds must go before its
// memory does. Without an owner there is no engine to reach.
Behaviour::~Behaviour() {
    if (owner_) {
        owner_->engine().scheduler().stopAll(this);
        owner_->engine().scheduler().cancelAllInvokes(this);
    }
}

uint64_t Behaviour::startRoutine(Routine routine) {
    return startRoutine("", std::move(routine));
}

uint64_t Behaviour::startRoutine(std::string name, Routine routine) {
    // Only the object's activity is tested: a disabled behaviour on an active object can still
    // start routines.
    if (!gameObject().activeInHierarchy()) {
        log::warn(typeName(), " on '", gameObject().path(), "': routine '", name,
                  "' not started, the object is inactive");
        return 0;
    }
    return engine().scheduler().start(this, std::move(name), std::move(routine));
}

void Behaviour::stopRoutine(uint64_t id) {
    engine().scheduler().stop(id);
}
void Behaviour::stopRoutine(std::string_view name) {
    engine().scheduler().stopNamed(this, name);
}
void Behaviour::stopAllRoutines() {
    engine().scheduler().stopAll(this);
}

// A one-shot call goes in with period 0, so invokeRepeating with period 0 makes the very same
// scheduler call.
void Behaviour::invoke(std::string name, double delay, std::function<void()> fn) {
    engine().scheduler().invoke(this, std::move(name), delay, 0, std::move(fn));
}

void Behaviour::invokeRepeating(std::string name, double delay, double period,
                                std::function<void()> fn) {
    engine().scheduler().invoke(this, std::move(name), delay, period, std::move(fn));
}

void Behaviour::cancelInvoke(std::string_view name) {
    engine().scheduler().cancelInvoke(this, name);
}
void Behaviour::cancelInvoke() {
    engine().scheduler().cancelAllInvokes(this);
}

bool Behaviour::isInvoking(std::string_view name) const {
    return engine().scheduler().isInvoking(const_cast<Behaviour*>(this), name);
}

}  // namespace engine
