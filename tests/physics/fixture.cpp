/*
 * Gives each physics test its own engine on a fresh temporary folder and fills the scene with
 * boxes, characters and bodies. SetUp writes project.json, builds the engine on that folder and
 * then attaches physics, so the helpers work only after it. Characters and bodies carry a
 * Recorder, which notes each callback and then hands it to the test's own handler; plain boxes
 * have none, so recorder() must not be asked for theirs.
 */
#include "fixture.h"

#include <unistd.h>

#include <fstream>
#include <random>

#include "platform/core/registry.h"

namespace physicstest {

using namespace engine;

// The note is stored before onHit runs, so it holds the name and flags as they were before the
// handler changes anything.
void Recorder::onControllerColliderHit(const ControllerColliderHit& hit) {
    notes.push_back({"hit", hit.gameObject->name(), hit.controller->collisionFlags(), hit.normal});
    if (onHit) onHit(hit);
}

void Recorder::onTriggerEnter(Collider& other) {
    notes.push_back({"trigger", other.gameObject().name()});
    if (onTrigger) onTrigger(other);
}

void Recorder::onCollisionEnter(const Collision& c) {
    notes.push_back({"collision", c.gameObject->name(), CollisionFlags::None, c.normal});
    if (onCollision) onCollision(c);
}

// An empty `other` matches every object.
int Recorder::count(const std::string& what, const std::string& other) const {
    int n = 0;
    for (auto& note : notes)
        n += note.what == what && (other.empty() || note.other == other);
    return n;
}

void PhysicsTest::SetUp() {
    // The registry outlives a single test while SetUp runs for each one, so registration happens
    // once per process.
    static bool registered = false;
    if (!registered) {
        registerPhysicsComponents();
        Registry::instance().add<Recorder>("Recorder");
        registered = true;
    }
    // Process id and a random number keep test processes running side by side out of each other's
    // folders.
    std::random_device rd;
    dir = std::filesystem::temp_directory_path() /
          ("plimbo-physics-" + std::to_string(getpid()) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(dir / "scenes");
    writeFile("project.json", R"({
        "layers": ["Default", "TransparentFX", "Ignore Raycast", "Water", "UI",
                   "PlayerSaveLayer", "Obstacle", "Pickup"],
        "ignoreCollisions": [["PlayerSaveLayer", "Obstacle"]]
    })");
    eng = std::make_unique<Engine>(dir);
    world = &attachPhysics(*eng);
}

void PhysicsTest::TearDown() {
    // The engine goes before its folder does. The error_code overload keeps a failed removal from
    // throwing.
    eng.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

void PhysicsTest::writeFile(const std::string& relative, const std::string& text) {
    auto p = dir / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << text;
}

GameObject* PhysicsTest::box(const std::string& name, Vec2 centre, Vec2 size,
                             const std::string& layer, bool trigger) {
    GameObject* o = eng->createObject(name);
    o->setLayer(layer);
    o->transform().setPosition({centre.x, centre.y, 0});
    auto& c = o->add<BoxCollider>();
    c.setSize(size);
    c.isTrigger = trigger;
    return o;
}

CharacterController& PhysicsTest::character(Vec2 centre) {
    GameObject* o = eng->createObject("character");
    o->transform().setPosition({centre.x, centre.y, 0});
    o->add<Recorder>();
    return o->add<CharacterController>();
}

Rigidbody& PhysicsTest::body(const std::string& name, Vec2 centre, Vec2 size, bool gravity) {
    GameObject* o = box(name, centre, size);
    o->add<Recorder>();
    auto& b = o->add<Rigidbody>();
    b.useGravity = gravity;
    return b;
}

}  // namespace physicstest
