#pragma once
// An engine on a temporary data folder with the game's layers, helpers that put boxes and a
// character in it, and Recorder, a behaviour that notes every physics callback it receives.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collision.h"
#include "platform/physics/controller_hit.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace physicstest {

struct Note {
    std::string what;  // "hit", "trigger" or "collision"
    std::string other;
    engine::CollisionFlags flagsSeen = engine::CollisionFlags::None;
    engine::Vec3 normal{};
};

class Recorder : public engine::Behaviour {
  public:
    std::vector<Note> notes;
    std::function<void(const engine::ControllerColliderHit&)> onHit;
    std::function<void(engine::Collider&)> onTrigger;
    std::function<void(const engine::Collision&)> onCollision;

    void onControllerColliderHit(const engine::ControllerColliderHit& hit) override;
    void onTriggerEnter(engine::Collider& other) override;
    void onCollisionEnter(const engine::Collision& c) override;

    int count(const std::string& what, const std::string& other = "") const;
    void clear() { notes.clear(); }
};

class PhysicsTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    engine::GameObject* box(const std::string& name, engine::Vec2 centre, engine::Vec2 size,
                            const std::string& layer = "Default", bool trigger = false);
    // A 1 x 2 controller whose box centre is at `centre`.
    engine::CharacterController& character(engine::Vec2 centre);
    engine::Rigidbody& body(const std::string& name, engine::Vec2 centre, engine::Vec2 size,
                            bool gravity = false);
    Recorder& recorder(engine::GameObject& obj) { return *obj.get<Recorder>(); }
    void writeFile(const std::string& relative, const std::string& text);
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            eng->step();
    }

    std::filesystem::path dir;
    std::unique_ptr<engine::Engine> eng;
    engine::PhysicsWorld* world = nullptr;
};

// The bottom of a 1 x 2 controller resting on ground whose top is at `top`.
inline float restingCentre(float top, float skin = 0.02f) {
    return top + skin + 1.0f;
}

}  // namespace physicstest
