// A failing host call ends the step that made it, at the engine's callback boundary: the rest
// of that update does not run, the failure is logged once, and the game goes on.

#include "host_fixture.h"
#include "platform/core/registry.h"
#include "platform/host/host_bridge.h"

using namespace engine;

namespace {

class HostProbe : public Behaviour {
  public:
    void update() override {
        ++updates;
        afterCall = false;
        is_login = HostBridge(engine()).isLogin();
        afterCall = true;
    }
    int updates = 0;
    bool afterCall = false;
    bool is_login = false;
};

class FrameCounter : public Behaviour {
  public:
    void update() override { ++updates; }
    int updates = 0;
};

const bool kRegistered = [] {
    Registry::instance().add<HostProbe>("HostProbe");
    return true;
}();

}  // namespace

class CallbackBoundary : public HostFixture {
  protected:
    void SetUp() override {
        ASSERT_TRUE(kRegistered);
        auto* obj = eng->createObject("character");
        probe = &obj->add<HostProbe>();
        next = &eng->createObject("later")->add<FrameCounter>();
    }
    HostProbe* probe = nullptr;
    FrameCounter* next = nullptr;
};

TEST_F(CallbackBoundary, WithTheActivityRunningTheStepCompletes) {
    host.activity->onSignInButtonClicked();
    frames(1);
    EXPECT_TRUE(probe->afterCall);
    EXPECT_TRUE(probe->is_login);
}

TEST_F(CallbackBoundary, WithNoContextTheRestOfTheStepIsSkippedEveryFrame) {
    world().classNamed(kActivityClass)->setStatic(std::string(kContextField), nullptr);
    log::Capture logged;

    frames(1);
    EXPECT_EQ(probe->updates, 1);
    EXPECT_FALSE(probe->afterCall);
    EXPECT_EQ(next->updates, 1);  // the frame went on
    EXPECT_EQ(logged.count("HostProbe.update on 'character'"), 1) << logged.text();
    EXPECT_EQ(logged.count("\"ctx\""), 1) << logged.text();
    EXPECT_EQ(world().openHandles(), 0);

    frames(1);
    EXPECT_EQ(probe->updates, 2);
    EXPECT_FALSE(probe->afterCall);
    EXPECT_EQ(logged.count("HostProbe.update on 'character'"), 2);
}
