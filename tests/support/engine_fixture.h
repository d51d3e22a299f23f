/*
 * Gives a test its own data folder, components whose callbacks can be watched, and an engine
 * reading that folder. A test writes its scene files first, then calls makeEngine() and frames(),
 * and compares journal() with the order it expects. The journal is shared by the whole program, so
 * SetUp empties it before each test.
 */
#pragma once
// A temporary data folder with scene and prefab files written by the test, and an engine on it.
// Probe records the order of its callbacks, which is what shows ordering faults.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/config.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"

namespace coretest {

// Being inline, the function has one list for the whole program, so probes and tests in different
// source files see the same entries.
inline std::vector<std::string>& journal() {
    static std::vector<std::string> j;
    return j;
}

class Probe : public engine::Behaviour {
  public:
    std::string label;
    bool throwIn = false;
    std::string throwAt;
    int updates = 0;

    void configure(engine::Config& c) override {
        c.field("label", label);
        c.field("throwAt", throwAt);
    }
    // The entry is written before the throw, so the journal also shows the call that failed.
    // throwAt is compared with the full text of the step, so a scene callback needs "loaded:" and
    // the scene's name, not just "loaded".
    void note(const std::string& what) {
        journal().push_back((label.empty() ? gameObject().name() : label) + "." + what);
        if (what == throwAt) throw std::runtime_error("probe failure in " + what);
    }
    void awake() override { note("awake"); }
    void onEnable() override { note("enable"); }
    void start() override { note("start"); }
    void update() override {
        ++updates;
        note("update");
    }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }
    void onSceneLoaded(const std::string& s) override { note("loaded:" + s); }
    void onApplicationPause(bool p) override { note(p ? "pause" : "unpause"); }
    void onApplicationFocus(bool f) override { note(f ? "focus" : "blur"); }

    void ping() { note("ping"); }
    // Notes a missing presser as "null", so a handler called without an object can be told from
    // one that was not called.
    void pressedBy(engine::GameObject* o) { note("pressedBy:" + (o ? o->name() : "null")); }
    static const engine::HandlerTable<Probe> handlers;
};

// Holds a reference to another object and a binding, to test scene references.
class Linker : public engine::Component {
  public:
    engine::GameObject* other = nullptr;
    engine::Binding onClick;
    int number = 0;
    void configure(engine::Config& c) override {
        c.ref("other", other);
        c.binding("onClick", onClick);
        c.field("number", number);
    }
};

void registerTestTypes();

class DataDir {
  public:
    DataDir();
    ~DataDir();
    const std::filesystem::path& path() const { return dir_; }
    void write(const std::string& relative, const std::string& text);
    // objectsJson must be a complete JSON array, since it goes into the file unchanged as the
    // value of "objects".
    void scene(const std::string& name, const std::string& objectsJson) {
        write("scenes/" + name + ".json", "{\"objects\": " + objectsJson + "}");
    }

  private:
    std::filesystem::path dir_;
};

class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        registerTestTypes();
        journal().clear();
    }
    // A second call replaces the engine, so references to the earlier one no longer hold. frames()
    // needs this call first.
    engine::Engine& makeEngine() {
        eng = std::make_unique<engine::Engine>(data.path());
        return *eng;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            eng->step();
    }
    // Declared before the engine on purpose: members are destroyed in reverse, so the engine is
    // gone before its folder is deleted.
    DataDir data;
    std::unique_ptr<engine::Engine> eng;
};

}  // namespace coretest
