// Buttons pressed by touches through the UI camera, the topmost one winning; anchors; the
// immediate-mode GUI's buttons.
#include <gtest/gtest.h>

#include "platform/render/camera.h"
#include "platform/render/register.h"
#include "platform/ui/button.h"
#include "platform/ui/gui.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widgets.h"
#include "support/engine_fixture.h"

using namespace coretest;
using engine::TouchPhase;
using engine::Vec2;

namespace {
// A 1280x720 screen and a UI camera showing 720 units of height: one unit is one pixel, and
// UI point (0, 0) is the screen centre (640, 360).
const char* kUi = R"([
  {"name": "character", "components": [{"type": "Probe", "label": "ch"}]},
  {"name": "UI Root", "children": [
    {"name": "Camera", "components": [{"type": "Camera", "role": "ui", "orthographicSize": 360}]},
    {"name": "page", "components": [{"type": "UISprite", "size": [400, 300], "depth": 1, "blocksInput": true}],
     "children": [
       {"name": "ok", "position": [100, 0, 0], "components": [
          {"type": "UISprite", "size": [80, 40], "depth": 2},
          {"type": "Button", "onClick": {"target": "character", "handler": "pressedBy"}}]}]},
    {"name": "under", "position": [-100, 0, 0], "components": [
       {"type": "Button", "size": [80, 40], "onClick": {"target": "character", "handler": "ping"}}]},
    {"name": "pause", "components": [{"type": "Anchor", "side": "topLeft", "offset": [50, -40]}]}
  ]}])";

class UiTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::registerRenderComponents();
        engine::registerUiComponents();
        data.scene("ui", kUi);
        makeEngine();
        engine::attachUi(*eng);
        eng->loadSceneNow("ui");
        frames(1);
        journal().clear();
    }
    // What the handlers did, without the probe's updates.
    static std::vector<std::string> calls() {
        std::vector<std::string> out;
        for (auto& j : journal())
            if (!j.ends_with(".update")) out.push_back(j);
        return out;
    }
    void tap(Vec2 down, Vec2 up) {
        eng->input().queueTouch(0, TouchPhase::Began, down);
        eng->input().queueTouch(0, TouchPhase::Ended, up);
        frames(2);
    }
};
}  // namespace

TEST_F(UiTest, ATapOnAButtonCallsItsHandlerWithThePressedObject) {
    tap({740, 360}, {745, 362});
    EXPECT_EQ(calls(), (std::vector<std::string>{"ch.pressedBy:ok"}));
}

TEST_F(UiTest, ATouchThatLeavesTheButtonIsNoClick) {
    tap({740, 360}, {900, 600});
    EXPECT_TRUE(calls().empty());
}

TEST_F(UiTest, TheTopmostWidgetTakesTheTouch) {
    // "under" lies below the page, which blocks input.
    tap({540, 360}, {540, 360});
    EXPECT_TRUE(calls().empty());
    eng->find("page")->setActive(false);
    tap({540, 360}, {540, 360});
    EXPECT_EQ(calls(), (std::vector<std::string>{"ch.ping"}));
    // An inactive button is not pressed.
    journal().clear();
    tap({740, 360}, {740, 360});
    EXPECT_TRUE(calls().empty());
}

// A button without a size of its own takes its widget's, found again when one is added after
// the button was first read.
TEST_F(UiTest, AButtonWithoutASizeTakesAWidgetAddedLater) {
    auto* late = eng->createObject("late");
    auto& b = late->add<engine::Button>();
    EXPECT_EQ(b.worldRect().width, 0);
    auto& w = late->add<engine::UISprite>();
    w.size = {60, 30};
    w.depth = 5;
    EXPECT_EQ(b.worldRect().width, 60);
    EXPECT_EQ(b.hitDepth(), 5);
}

TEST_F(UiTest, AnchorsFollowTheScreenShape) {
    EXPECT_EQ(eng->find("pause")->transform().position().x, -640 + 50);
    EXPECT_EQ(eng->find("pause")->transform().position().y, 360 - 40);
    eng->screen().width = 960;  // 4:3
    frames(1);
    EXPECT_EQ(eng->find("pause")->transform().position().x, -480 + 50);
}

TEST(Gui, AButtonClicksWhenTouchZeroGoesDownAndUpInsideIt) {
    engine::Input in;
    engine::Gui gui;
    engine::Rect r{100, 100, 50, 50};  // top-left origin
    auto pass = [&] {
        in.beginFrame();
        gui.begin(800, 480, in);
        return gui.button(r);
    };
    in.queueTouch(0, TouchPhase::Began, {120, 480 - 120});  // y up in touches
    EXPECT_FALSE(pass());
    in.queueTouch(0, TouchPhase::Ended, {125, 480 - 125});
    EXPECT_TRUE(pass());
    in.queueTouch(0, TouchPhase::Began, {10, 10});
    EXPECT_FALSE(pass());
    in.queueTouch(0, TouchPhase::Ended, {120, 480 - 120});  // went down elsewhere
    EXPECT_FALSE(pass());
}
