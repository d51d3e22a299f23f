/*
 * Owns the game's objects, calls their components' callbacks and changes scenes. step runs one
 * frame in a fixed order: time, input, app events, starts, updates, scheduled work, then
 * destruction and a scene change, with hooks in between. Objects come in through adopt and leave
 * through destroyNow. destroy and loadScene only leave a note for lateWork, so a destroy made in
 * an update frees nothing until the updates are over; the notes hold ids, which stop resolving
 * once an object is gone.
 */
#include "platform/core/engine.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <unordered_set>

#include "platform/core/config.h"
#include "platform/core/registry.h"
#include "platform/core/scene_loader.h"

namespace engine {

// loader_ is given the member dataDir_, as the parameter has been moved from by then; dataDir_
// must therefore be declared before loader_.
Engine::Engine(std::filesystem::path dataDir)
    : dataDir_(std::move(dataDir)), loader_(std::make_unique<SceneLoader>(*this, dataDir_)) {
    loadProject();
}

Engine::~Engine() {
    // Objects go first, while the services their callbacks may use still exist.
    std::vector<GameObject*> roots;
    for (auto& o : objects_)
        if (!o->parent()) roots.push_back(o.get());
    // Ids are queued directly and not through destroy, which would pass over an object already
    // marked. A doubled id does no harm, since destroyNow takes each object once.
    for (auto* r : roots)
        destroyQueue_.push_back(r->id_);
    lateWork();
    runHooks(Phase::EndOfFrame);
    // Hooks are dropped before the services they may call.
    for (auto& phase : hooks_)
        phase.clear();
    servicesByInfo_.clear();
    services_.clear();
}

void Engine::loadProject() {
    // Without a project file this stays the only layer.
    layers_ = {"Default"};
    auto file = dataDir_ / "project.json";
    std::ifstream in(file);
    if (in) {
        try {
            auto j = nlohmann::json::parse(in);
            if (j.contains("layers")) {
                layers_.clear();
                for (auto& l : j.at("layers"))
                    layers_.push_back(l.get<std::string>());
            }
            if (layers_.empty() || layers_[0] != "Default")
                throw SceneError("the first layer must be \"Default\"");
            // A layer is one bit of a 32-bit mask.
            if (layers_.size() > 32) throw SceneError("at most 32 layers");
            collisionMask_.assign(layers_.size(), 0xFFFFFFFFu);
            if (j.contains("ignoreCollisions")) {
                for (auto& pair : j.at("ignoreCollisions")) {
                    int a = layerIndex(pair.at(0).get<std::string>());
                    int b = layerIndex(pair.at(1).get<std::string>());
                    if (a < 0 || b < 0)
                        throw SceneError("ignoreCollisions names an unknown layer: " + pair.dump());
                    // Both directions are cleared so that the order of the two layers does not
                    // matter. For layers 1 and 3, full masks become 0xFFFFFFF7 for layer 1 and
                    // 0xFFFFFFFD for layer 3.
                    collisionMask_[size_t(a)] &= ~(1u << b);
                    collisionMask_[size_t(b)] &= ~(1u << a);
                }
            }
            // A misspelt field stops the load instead of being passed over. firstScene is allowed
            // here but not read.
            for (auto& [k, v] : j.items())
                if (k != "layers" && k != "ignoreCollisions" && k != "firstScene")
                    throw SceneError("unknown field '" + k + "'");
        } catch (const std::exception& e) {
            throw SceneError(file.string() + ": " + e.what());
        }
    }
    // Fills the mask when there was no file; after a parsed file the size already fits.
    collisionMask_.resize(layers_.size(), 0xFFFFFFFFu);
}

// --- Frame ----------------------------------------------------------------------------------

void Engine::step(double realDelta) {
    // Fixed steps ignore the real time. Otherwise a negative delta counts as 0 and a long stall as
    // kMaxFrame at most, so one frame cannot jump far.
    double dt = fixedStep_ ? Time::kHeadlessFrame : std::clamp(realDelta, 0.0, Time::kMaxFrame);
    ++time_.frameCount;
    time_.unscaledDeltaTime = float(dt);
    // With dt 0.02 and timeScale 0.5 this is 0.01. At timeScale 0 the scaled time stands still
    // while unscaled time and the clock go on.
    time_.deltaTime = float(dt * time_.timeScale);
    time_.unscaledTime += dt;
    time_.time += dt * time_.timeScale;
    clock_.advance(dt);

    input_.beginFrame();
    dispatchAppEvents();
    runHooks(Phase::Physics);
    // Starts come before updates, so a component added during an update is started in the next
    // frame before its first update.
    runStarts();
    runHooks(Phase::BeforeUpdate);
    runUpdates();
    scheduler_.run();
    runHooks(Phase::AfterUpdate);
    // Placed after the update walk, so destruction cannot shift the list under it. EndOfFrame
    // hooks already see a new scene.
    lateWork();
    runHooks(Phase::EndOfFrame);
}

void Engine::runStarts() {
    // startsDue_ saves walking components that wait while inactive; adopt, componentAdded and
    // markEnabled raise it.
    if (pendingStart_.empty() || !startsDue_) return;
    startsDue_ = false;
    std::vector<Component*> list;
    // The list is taken out first: start may create components, and those go into the emptied
    // pendingStart_ for the next frame.
    list.swap(pendingStart_);
    for (auto* c : list) {
        if (c->destroyed_ || c->started_) continue;
        if (!c->isActiveAndEnabled()) {
            pendingStart_.push_back(c);  // starts when it is first active and enabled
            continue;
        }
        // Set before the call, so a start that fails is not tried again.
        c->started_ = true;
        if (!safeCall(c, "start", [&] { c->start(); })) disableBroken(*c, "start");
    }
}

// Caches the places of the behaviours that skip lets through, until the list is marked stale. It
// holds indices, which stay right when behaviours_ grows during a walk.
template <class Skip>
const std::vector<uint32_t>& Engine::passList(PassList& list, Skip skip) {
    if (!list.stale) return list.at;
    list.at.clear();
    for (size_t i = 0; i < behaviours_.size(); ++i)
        if (behaviours_[i] && !skip(*behaviours_[i])) list.at.push_back(uint32_t(i));
    list.stale = false;
    return list.at;
}

void Engine::runUpdates() {
    // Made before the walk: objects made during this frame update from the next.
    const std::vector<uint32_t>& at =
        passList(updateList_, [](const Behaviour& b) { return b.noUpdate_; });
    for (uint32_t i : at) {
        Behaviour* b = behaviours_[i];
        // Tested again for each one, because an earlier callback in this walk may have destroyed
        // or disabled this behaviour.
        if (b->noUpdate_ || !b->started_ || b->destroyed_ || !b->isActiveAndEnabled()) continue;
        safeCall(b, "update", [&] { b->update(); });
        // The flag can turn during the call; the entry then goes at the next rebuild, not under
        // this walk.
        if (b->noUpdate_) updateList_.stale = true;
    }
}

// Works as runUpdates does, with its own flag and list, but step does not call it.
void Engine::guiPass(Gui& gui) {
    const std::vector<uint32_t>& at =
        passList(guiList_, [](const Behaviour& b) { return b.noGui_; });
    for (uint32_t i : at) {
        Behaviour* b = behaviours_[i];
        if (b->noGui_ || !b->started_ || b->destroyed_ || !b->isActiveAndEnabled()) continue;
        safeCall(b, "onGUI", [&] { b->onGUI(gui); });
        if (b->noGui_) guiList_.stale = true;
    }
}

void Engine::runHooks(Phase p) {
    const std::vector<Hook>& hooks = hooks_[size_t(p)];
    for (size_t i = 0; i < hooks.size(); ++i) {
        // The shared pointer keeps the function alive even if it removes its own hook while it
        // runs.
        auto fn = hooks[i].fn;  // a hook may add or remove hooks
        (*fn)();
    }
}

// Ids run across all phases, which is why removeHook needs no phase.
int Engine::addHook(Phase phase, std::function<void()> fn) {
    hooks_[size_t(phase)].push_back(
        {nextHookId_, std::make_shared<const std::function<void()>>(std::move(fn))});
    return nextHookId_++;
}

void Engine::removeHook(int id) {
    for (auto& phase : hooks_)
        std::erase_if(phase, [id](const Hook& h) { return h.id == id; });
}

void Engine::queueAppPause(bool paused) {
    appEvents_.push_back({true, paused});
}
void Engine::queueAppFocus(bool focused) {
    appEvents_.push_back({false, focused});
}

void Engine::dispatchAppEvents() {
    if (appEvents_.empty()) return;
    // Taken out first, so an event queued by a callback waits for the next frame.
    auto events = std::move(appEvents_);
    appEvents_.clear();
    for (const auto& event : events) {
        // Plain names: clang 14 cannot capture a structured binding in a lambda.
        const bool isPause = event.first;
        const bool value = event.second;
        // The count is fixed for each event: behaviours added by a callback are not told of it.
        const size_t n = behaviours_.size();
        for (size_t i = 0; i < n; ++i) {
            Behaviour* b = behaviours_[i];
            // A behaviour hears about the app only once it has started (and bound its objects).
            if (!b || b->destroyed_ || !b->started_ || !b->isActiveAndEnabled()) continue;
            if (isPause)
                safeCall(b, "onApplicationPause", [&] { b->onApplicationPause(value); });
            else
                safeCall(b, "onApplicationFocus", [&] { b->onApplicationFocus(value); });
        }
    }
}

void Engine::reportException(Component* c, std::string_view callback, std::string_view what) {
    if (c && c->owner_)
        log::error(c->typeName(), ".", callback, " on '", c->gameObject().path(), "': ", what);
    else
        log::error(callback, ": ", what);
}

void Engine::sendToBehaviours(GameObject& obj, std::string_view callback,
                              const std::function<void(Behaviour&)>& fn) {
    // Index loop: a callback may add components to the object.
    for (size_t i = 0; i < obj.components_.size(); ++i) {
        Behaviour* b = obj.components_[i]->behaviour_;
        // started_ is not asked for here, so a behaviour can get this call before its start.
        if (!b || b->destroyed_ || !b->isActiveAndEnabled()) continue;
        safeCall(b, callback, [&] { fn(*b); });
    }
}

// --- Objects --------------------------------------------------------------------------------

GameObject* Engine::createObject(std::string name, GameObject* parent) {
    auto obj = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* raw = obj.get();
    // The link is made before adopt, which works out the active flag from the parent.
    if (parent) {
        raw->parent_ = parent;
        parent->children_.push_back(raw);
        GameObject::hierarchyChanged();
    }
    std::vector<std::unique_ptr<GameObject>> list;
    list.push_back(std::move(obj));
    adopt(std::move(list));
    return raw;
}

// Works in passes: all objects are registered, then their active flags are set, and only then do
// callbacks run. An awake can therefore find the other objects of its batch by id or name.
void Engine::adopt(std::vector<std::unique_ptr<GameObject>> objects) {
    std::vector<GameObject*> added;
    added.reserve(objects.size());
    for (auto& o : objects) {
        GameObject* g = o.get();
        g->inWorld_ = true;
        byId_[g->id_] = g;
        for (auto& c : g->components_) {
            c->order_ = nextComponentOrder_++;
            if (Behaviour* b = c->behaviour_) {
                behaviours_.push_back(b);
                behavioursChanged();
            }
            pendingStart_.push_back(c.get());
            startsDue_ = true;
        }
        added.push_back(g);
        objects_.push_back(std::move(o));
    }
    // Parents come before their children in the list, so each parent's flag is already known.
    for (auto* g : added)
        g->activeInHierarchy_ = g->activeSelf_ && (!g->parent_ || g->parent_->activeInHierarchy_);
    // The flags are read at each turn, as an earlier object's callback may have switched this one
    // off or asked for its destruction.
    for (auto* g : added)
        if (g->activeInHierarchy_ && !g->destroyRequested_) onActivated(*g);
}

void Engine::wake(Component& c) {
    if (c.awoken_) return;
    // Set first, so an awake that leads back here is not run twice.
    c.awoken_ = true;
    if (!safeCall(&c, "awake", [&] { c.awake(); })) disableBroken(c, "awake");
}

void Engine::disableBroken(Component& c, std::string_view callback) {
    // A component that could not set itself up would only fail again every frame, on state it
    // never made: it is switched off, and says so once.
    if (!c.enabled_) return;
    // This also keeps onActivated from calling onEnable after a failed awake.
    c.enabled_ = false;
    markEnabled(c, false);
    log::error(c.typeName(), " on '", c.gameObject().path(), "' is switched off: its ", callback,
               " failed");
}

void Engine::onActivated(GameObject& obj) {
    // An index walk, since a callback may add components. One added meanwhile is woken by
    // componentAdded, and awoken_ and enableCalled_ keep it from being called again here.
    for (size_t i = 0; i < obj.components_.size(); ++i) {
        Component& c = *obj.components_[i];
        if (!obj.activeInHierarchy_) return;  // a callback switched it off again
        wake(c);
        // Asked after wake, because awake may have disabled the component or switched off its
        // object.
        if (c.enabled_ && !c.enableCalled_ && obj.activeInHierarchy_) {
            markEnabled(c, true);
            safeCall(&c, "onEnable", [&] { c.onEnable(); });
        }
    }
}

void Engine::onDeactivated(GameObject& obj) {
    for (size_t i = 0; i < obj.components_.size(); ++i) {
        Component& c = *obj.components_[i];
        // A component that is not marked as enabled gets no onDisable.
        if (c.enableCalled_) {
            markEnabled(c, false);
            safeCall(&c, "onDisable", [&] { c.onDisable(); });
        }
        // Waiting routines end with their object's activity; timed calls go on.
        if (Behaviour* b = c.behaviour_) scheduler_.stopAll(b);
    }
}

void Engine::componentAdded(GameObject& obj, Component& c) {
    if (!obj.inWorld_) return;  // counted when the object is adopted
    c.order_ = nextComponentOrder_++;
    if (Behaviour* b = c.behaviour_) {
        behaviours_.push_back(b);
        behavioursChanged();
    }
    pendingStart_.push_back(&c);
    startsDue_ = true;
    // On an active object awake and onEnable run before this returns; start waits for runStarts.
    if (obj.activeInHierarchy_) {
        wake(c);
        if (c.enabled_ && !c.enableCalled_ && obj.activeInHierarchy_) {
            markEnabled(c, true);
            safeCall(&c, "onEnable", [&] { c.onEnable(); });
        }
    }
}

void Engine::componentEnabledChanged(Component& c) {
    GameObject& obj = c.gameObject();
    if (!obj.activeInHierarchy_) return;
    // enabled_ is what was asked for, enableCalled_ what the component was last told. On an
    // inactive object nothing is sent, and onActivated makes up for it later.
    if (c.enabled_ && !c.enableCalled_) {
        wake(c);
        markEnabled(c, true);
        safeCall(&c, "onEnable", [&] { c.onEnable(); });
    } else if (!c.enabled_ && c.enableCalled_) {
        markEnabled(c, false);
        safeCall(&c, "onDisable", [&] { c.onDisable(); });
    }
}

void Engine::markEnabled(Component& c, bool on) {
    // Returning here keeps a component from entering its list twice.
    if (c.enableCalled_ == on) return;
    c.enableCalled_ = on;
    // Raises the flag again for a component that runStarts put back because it was inactive or
    // disabled.
    if (on && !c.started_) startsDue_ = true;
    // typeid gives the object's own class, so a list holds exactly that type and not classes
    // derived from it.
    auto& list = enabledList(typeid(c));
    if (on)
        list.push_back(&c);
    else
        std::erase(list, &c);
}

std::vector<Component*>& Engine::enabledList(const std::type_info& type) {
    // One type_info object is one type, so its address finds the list without hashing the type's
    // name; the lists themselves never move (nodes of the map, never erased).
    auto& list = enabledByInfo_[&type];
    if (list) return *list;
    auto [it, fresh] = enabledByType_.try_emplace(std::type_index(type));
    // A type seen for the first time: no address may go on saying it has no list.
    if (fresh) std::erase_if(enabledByInfo_, [](const auto& e) { return !e.second; });
    // Looked up afresh, because the clean-up above may have erased the entry that list refers to.
    return *(enabledByInfo_[&type] = &it->second);
}

const std::vector<Component*>& Engine::enabledOfType(const std::type_info& type) const {
    static const std::vector<Component*> none;
    // A lookup creates no list but remembers a null, which spares the second map next time.
    // enabledList clears such nulls when a new type gets its list.
    auto [memo, fresh] = enabledByInfo_.try_emplace(&type, nullptr);
    if (fresh)
        if (auto it = enabledByType_.find(std::type_index(type)); it != enabledByType_.end())
            memo->second = const_cast<std::vector<Component*>*>(&it->second);  // the engine's own
    // This is the live list: enabling or disabling a component changes it under the caller.
    return memo->second ? *memo->second : none;
}

GameObject* Engine::objectById(uint64_t id) const {
    auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : it->second;
}

// Inactive objects and those waiting for destruction count too, unlike in findWithTag. The first
// match in the order of adoption wins.
GameObject* Engine::find(std::string_view name) const {
    for (auto& o : objects_)
        if (o->name_ == name) return o.get();
    return nullptr;
}

GameObject* Engine::findPath(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (auto& o : objects_) {
        if (o->parent_ || o->name_ != head) continue;
        if (slash == std::string_view::npos) return o.get();
        // Several roots may share a name, so a miss under one goes on to the next. For
        // "ui/menu/ok" the root is "ui" and child gets "menu/ok".
        if (auto* c = o->child(path.substr(slash + 1))) return c;
    }
    return nullptr;
}

GameObject* Engine::resolve(std::string_view ref, std::string* why) const {
    // A root with this name wins even when other objects share it. Failing that, a bare name is
    // sought among all objects, where it must be unique.
    if (auto* p = findPath(ref)) return p;
    if (ref.find('/') == std::string_view::npos) {
        GameObject* found = nullptr;
        int count = 0;
        for (auto& o : objects_)
            if (o->name_ == ref) {
                if (!found) found = o.get();
                ++count;
            }
        if (count == 1) return found;
        if (count > 1) {
            if (why)
                *why = "the name \"" + std::string(ref) + "\" is not unique (" +
                       std::to_string(count) + " objects); use its full path";
            return nullptr;
        }
    }
    if (why) *why = "no object \"" + std::string(ref) + "\"";
    return nullptr;
}

GameObject* Engine::findWithTag(std::string_view tag) const {
    for (auto& o : objects_)
        if (o->tag_ == tag && o->activeInHierarchy_ && !o->destroyRequested_) return o.get();
    return nullptr;
}

std::vector<GameObject*> Engine::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (o->tag_ == tag && o->activeInHierarchy_ && !o->destroyRequested_)
            out.push_back(o.get());
    return out;
}

GameObject* Engine::instantiate(std::string_view resource, Vec3 position, Quat rotation) {
    auto staged = loader_->buildPrefab(resource);
    GameObject* root = staged.front().get();
    // Placed before adopt, so awake and onEnable already see the position and rotation.
    root->transform().setLocalPosition(position);
    root->transform().setLocalRotation(rotation);
    adopt(std::move(staged));
    return root;
}

void Engine::destroy(GameObject* obj, double delay) {
    if (!obj) return;
    if (delay > 0) {
        // The due time is in scaled time: at timeScale 0.5 a delay of 2 takes 4 unscaled seconds.
        // The object is not marked yet, so a destroy without delay can still come first.
        delayedDestroys_.push_back({time_.time + delay, obj->id_});
        return;
    }
    if (obj->destroyRequested_) return;
    // The mark stops a second entry and hides the object from the tag searches until it is freed.
    obj->destroyRequested_ = true;
    destroyQueue_.push_back(obj->id_);
}

void Engine::dontDestroyOnLoad(GameObject* obj) {
    // swapScene looks for the mark on roots alone, so it goes there and keeps the whole tree.
    if (obj) obj->root()->persistent_ = true;
}

void Engine::collectSubtree(GameObject* obj, std::vector<GameObject*>& out) {
    // Parents before children, in child order; no recursion, whatever the depth.
    std::vector<GameObject*> todo{obj};
    while (!todo.empty()) {
        GameObject* o = todo.back();
        todo.pop_back();
        out.push_back(o);
        // Children go on the stack in reverse so that the first comes off first: A with children B
        // and C, and D under B, gives A, B, D, C.
        todo.insert(todo.end(), o->children_.rbegin(), o->children_.rend());
    }
}

void Engine::destroyNow(const std::vector<GameObject*>& roots) {
    // Each tree gets its disable and destroy callbacks in turn, as if destroyed alone; the
    // lists are then cleaned once for all of them, so leaving a scene of n roots costs n, not
    // n squared.
    std::vector<GameObject*> all;
    std::unordered_set<GameObject*> gone;
    std::vector<GameObject*> sub;
    for (GameObject* root : roots) {
        if (gone.count(root)) continue;  // already in an earlier tree of the list
        sub.clear();
        collectSubtree(root, sub);
        // When a child was listed before its parent, the parent's tree must not handle it again.
        std::erase_if(sub, [&](GameObject* o) { return !gone.insert(o).second; });
        // The whole tree is deactivated before its first onDestroy runs.
        for (auto* o : sub) {
            o->destroyRequested_ = true;
            if (o->activeInHierarchy_) {
                o->activeInHierarchy_ = false;
                onDeactivated(*o);
            }
        }
        for (auto* o : sub)
            for (auto& c : o->components_) {
                // A component whose awake never ran gets no onDestroy.
                if (c->awoken_ && !c->destroyed_)
                    safeCall(c.get(), "onDestroy", [&] { c->onDestroy(); });
                c->destroyed_ = true;
                if (Behaviour* b = c->behaviour_) {
                    scheduler_.stopAll(b);
                    // onDeactivated leaves timed calls running, so they are cancelled here.
                    scheduler_.cancelAllInvokes(b);
                }
            }
        for (auto* o : sub)
            byId_.erase(o->id_);  // gone for references at once, as when destroyed alone
        all.insert(all.end(), sub.begin(), sub.end());
    }
    std::unordered_set<GameObject*> parents;
    for (GameObject* root : roots)
        if (root->parent_ && !gone.count(root->parent_)) parents.insert(root->parent_);
    for (GameObject* p : parents)
        std::erase_if(p->children_, [&](GameObject* c) { return gone.count(c) > 0; });
    GameObject::hierarchyChanged();
    std::unordered_set<Component*> deadComponents;
    for (auto* o : all)
        for (auto& c : o->components_)
            deadComponents.insert(c.get());
    // These lists hold plain pointers, so they are cleaned before objects_ frees the components
    // below.
    std::erase_if(behaviours_, [&](Behaviour* b) { return deadComponents.count(b) > 0; });
    behavioursChanged();
    std::erase_if(pendingStart_, [&](Component* c) { return deadComponents.count(c) > 0; });
    // Children are owned by the list too; detach them so the destructors are simple.
    for (auto* o : all) {
        o->parent_ = nullptr;
        o->children_.clear();
    }
    std::erase_if(objects_,
                  [&](const std::unique_ptr<GameObject>& p) { return gone.count(p.get()) > 0; });
}

void Engine::lateWork() {
    if (!delayedDestroys_.empty()) {
        auto list = std::move(delayedDestroys_);
        delayedDestroys_.clear();
        for (auto& d : list) {
            // The small margin keeps rounding in the summed time from putting the destruction off
            // by a frame.
            if (d.due <= time_.time + 1e-7) {
                if (auto* o = objectById(d.id)) destroy(o);
            } else {
                delayedDestroys_.push_back(d);
            }
        }
    }
    // Repeats because an onDestroy may ask for more objects to be destroyed; they go in the same
    // frame.
    while (!destroyQueue_.empty()) {
        auto ids = std::move(destroyQueue_);
        destroyQueue_.clear();
        std::vector<GameObject*> list;
        // An id may belong to an object that already went with its parent in an earlier round.
        for (auto id : ids)
            if (auto* o = objectById(id)) list.push_back(o);
        destroyNow(list);
    }
    if (!pendingScene_.empty()) {
        std::string name = std::move(pendingScene_);
        // A moved-from string may hold anything, and the empty name means that no scene is asked
        // for. Clearing it before the swap lets a callback there ask for another scene.
        pendingScene_.clear();
        std::vector<std::unique_ptr<GameObject>> staged;
        try {
            // Built in full before anything of the old scene is destroyed, so a failure leaves
            // that scene running.
            staged = loader_->buildScene(name);
        } catch (const std::exception& e) {
            log::error("cannot load scene \"", name, "\": ", e.what(), "; staying in \"",
                       activeScene_, "\"");
            return;
        }
        swapScene(name, std::move(staged));
    }
}

// --- Scenes ---------------------------------------------------------------------------------

void Engine::loadScene(std::string name) {
    // A later call in the same frame replaces this one.
    pendingScene_ = std::move(name);
}

void Engine::loadSceneNow(const std::string& name) {
    // An exception here reaches the caller with the old scene intact. The swap frees the old
    // objects before this returns, so a callback of such an object should use loadScene instead.
    auto staged = loader_->buildScene(name);
    swapScene(name, std::move(staged));
}

void Engine::swapScene(const std::string& name, std::vector<std::unique_ptr<GameObject>> staged) {
    std::vector<GameObject*> roots;
    for (auto& o : objects_)
        if (!o->parent_ && !o->persistent_) roots.push_back(o.get());
    destroyNow(roots);
    destroyQueue_.clear();
    // Delayed requests for objects that have gone are dropped; those for persistent objects go on.
    delayedDestroys_.erase(std::remove_if(delayedDestroys_.begin(), delayedDestroys_.end(),
                                          [&](auto& d) { return !objectById(d.id); }),
                           delayedDestroys_.end());
    // Set before adopt, so an awake in the new scene finds the new name.
    activeScene_ = name;
    adopt(std::move(staged));
    // A copy is walked, since a listener may add or remove listeners.
    for (auto& [id, fn] : std::vector(sceneLoaded_))
        fn(name);
    // Counted after adopt, so new and persistent behaviours both hear of the scene. The new ones
    // have not started yet, as starts wait for a step.
    const size_t n = behaviours_.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours_[i];
        if (!b || b->destroyed_ || !b->isActiveAndEnabled()) continue;
        safeCall(b, "onSceneLoaded", [&] { b->onSceneLoaded(name); });
    }
}

int Engine::onSceneLoaded(std::function<void(const std::string&)> fn) {
    sceneLoaded_.push_back({nextListenerId_, std::move(fn)});
    return nextListenerId_++;
}

void Engine::removeSceneLoaded(int id) {
    std::erase_if(sceneLoaded_, [id](auto& p) { return p.first == id; });
}

// --- Layers ---------------------------------------------------------------------------------

int Engine::layerIndex(std::string_view name) const {
    for (size_t i = 0; i < layers_.size(); ++i)
        if (layers_[i] == name) return int(i);
    return -1;
}

const std::string& Engine::layerName(int index) const {
    static const std::string unknown = "?";
    return index >= 0 && size_t(index) < layers_.size() ? layers_[size_t(index)] : unknown;
}

bool Engine::layersCollide(int a, int b) const {
    // A layer a outside the mask collides with nothing; b is held under 32 because a larger shift
    // is undefined.
    if (a < 0 || b < 0 || size_t(a) >= collisionMask_.size() || b >= 32) return false;
    return (collisionMask_[size_t(a)] >> b) & 1u;
}

}  // namespace engine
