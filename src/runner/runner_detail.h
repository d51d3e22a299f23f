#pragma once
// What the runner's own files share: the motion and timing constants every world has, and a few
// small object helpers. Not for use outside src/runner.

#include "platform/anim/animation.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/collision_flags.h"

namespace runner::detail {
using engine::CollisionFlags;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

// Motion constants shared by every world.
inline constexpr float kFirstJump = 12;
inline constexpr float kSecondJump = 8;
inline constexpr float kGravity = 30;
inline constexpr float kSwipe = 15;  // touch units (pixels) upward for a jump
inline constexpr float kFallLine = -13;
inline constexpr float kStarSeconds = 8;
inline constexpr float kProtectionSeconds = 3;
inline constexpr float kBulletImpulse = 20;
inline constexpr float kBulletLife = 0.5f;
inline constexpr int kContinueHearts = 2;
inline constexpr float kStoreLift = 8;  // a continue after the coin store
inline constexpr double kDeathFallDelay = 1, kDeathFallStep = 0.1, kReplayDelay = 1.5;
inline constexpr int kCoinsPerObstacle = 50;

inline const Vec2 kRunFrameRow{0, 0};
inline const Vec2 kStarRow{0, 0.3333f};
inline const Vec2 kDeathFrame{0.75f, 0.6666f};

inline int letter(char c) {
    return c - 'A';
}

inline void playUnlessPlaying(GameObject* o, const char* clip) {
    if (!o || !clip) return;
    if (auto* a = o->get<engine::Animation>(); a && !a->isPlaying(clip)) a->play(clip);
}

inline void stopClip(GameObject* o, const char* clip) {
    if (auto* a = o ? o->get<engine::Animation>() : nullptr) a->stop(clip);
}

inline void setColliderEnabled(GameObject& o, bool on) {
    if (auto* c = o.get<engine::BoxCollider>()) c->setEnabled(on);
}

inline void activateSubtree(GameObject& o) {
    o.setActive(true);
    for (auto* c : o.children())
        activateSubtree(*c);
}

inline bool exactly(CollisionFlags f, CollisionFlags want) {
    return f == want;
}

}  // namespace runner::detail
