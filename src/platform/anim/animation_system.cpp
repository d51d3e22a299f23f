/*
 * Keeps a list of the enabled Animation components and advances each of them from one engine hook
 * per frame. Components add and remove themselves as they are enabled and disabled, and the
 * constructor collects those that were enabled earlier.
 */
#include "platform/anim/animation_system.h"

#include <algorithm>
#include <memory>

#include "platform/anim/animation.h"
#include "platform/anim/clip_library.h"
#include "platform/core/registry.h"

namespace engine {

AnimationSystem::AnimationSystem(Engine& engine) : engine_(engine) {
    // Components enabled before the system existed join now.
    std::vector<Animation*> found;
    for (auto& o : engine_.objects())
        if (o->activeInHierarchy()) o->getAll(found);
    // An active object can still carry a disabled component, so this is checked separately.
    for (auto* a : found)
        if (a->enabled()) add(a);
}

void AnimationSystem::add(Animation* a) {
    // A component listed twice would be advanced twice a frame and play at double speed.
    if (std::find(running_.begin(), running_.end(), a) == running_.end()) running_.push_back(a);
}

void AnimationSystem::remove(Animation* a) {
    std::erase(running_, a);
}

void AnimationSystem::frame() {
    const float dt = engine_.deltaTime();
    // Posing objects calls no game code, so the list cannot change under the loop.
    for (Animation* a : running_)
        a->advance(dt);
}

void attachAnimation(Engine& engine) {
    ClipLibrary::of(engine);
    // A repeated call stops here, since a second hook would advance the clips twice.
    if (engine.service<AnimationSystem>()) return;
    auto sys = std::make_shared<AnimationSystem>(engine);
    engine.provide<AnimationSystem>(sys);
    // The hook only borrows the system, so the system has to live as long as the hook can run.
    AnimationSystem* raw = sys.get();
    engine.addHook(Phase::AfterUpdate, [raw] { raw->frame(); });
}

void registerAnimComponents() {
    Registry::instance().add<Animation>("Animation");
}

}  // namespace engine
