// The focus: keys and gamepad buttons on the widget pages, the focus ring, the hover ring, the
// pressed look, and scrolling by the wheel and the keys.
#include <gtest/gtest.h>

#include "platform/render/camera.h"
#include "platform/render/register.h"
#include "platform/ui/button.h"
#include "platform/ui/focus.h"
#include "platform/ui/scroll_bar.h"
#include "platform/ui/text_field.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widgets.h"
#include "support/engine_fixture.h"

using namespace coretest;
using engine::Vec2;
namespace nav = engine::nav;

namespace {
// 1280x720 pixels, one UI unit a pixel. A HUD button with a key of its own ("Fire") under a page
// that dims the screen; on the page two rows of buttons and a close button that is the page's
// cancel:      [a]   [b]   [c]        (y 100)
//              [d]         [e]        (y -100)
// "b" is where the focus starts. A second page ("over") can cover the first.
const char* kScene = R"([
  {"name": "character", "components": [{"type": "Probe", "label": "ch"}]},
  {"name": "UI Root", "children": [
    {"name": "Camera", "components": [{"type": "Camera", "role": "ui", "orthographicSize": 360}]},
    {"name": "hud", "position": [500, -300, 0], "components": [
       {"type": "UISprite", "size": [100, 100], "depth": 1},
       {"type": "Button", "focusable": false, "keys": ["Fire"],
        "onClick": {"target": "character", "handler": "ping"}}]},
    {"name": "page", "children": [
      {"name": "dim", "components": [{"type": "UISprite", "size": [4000, 3000], "depth": 10, "blocksInput": true}]},
      {"name": "a", "position": [-300, 100, 0], "components": [
         {"type": "UISprite", "size": [160, 60], "depth": 11},
         {"type": "Button", "onClick": {"target": "character", "handler": "pressedBy"}}]},
      {"name": "b", "position": [0, 100, 0], "components": [
         {"type": "UISprite", "size": [160, 60], "depth": 11},
         {"type": "Button", "default": true, "onClick": {"target": "character", "handler": "pressedBy"}}],
       "children": [{"name": "caption", "components": [{"type": "Label", "text": "B", "depth": 12}]}]},
      {"name": "c", "position": [300, 100, 0], "components": [
         {"type": "UISprite", "size": [160, 60], "depth": 11},
         {"type": "Button", "onClick": {"target": "character", "handler": "pressedBy"}}]},
      {"name": "d", "position": [-300, -100, 0], "components": [
         {"type": "UISprite", "size": [160, 60], "depth": 11},
         {"type": "Button", "onClick": {"target": "character", "handler": "pressedBy"}}]},
      {"name": "e", "position": [300, -100, 0], "components": [
         {"type": "UISprite", "size": [160, 60], "depth": 11},
         {"type": "Button", "onClick": {"target": "character", "handler": "pressedBy"}}]},
      {"name": "close", "position": [560, 300, 0], "components": [
         {"type": "UISprite", "size": [70, 70], "depth": 11},
         {"type": "Button", "cancel": true, "onClick": {"target": "character", "handler": "pressedBy"}}]}
    ]},
    {"name": "over", "active": false, "children": [
      {"name": "dim2", "components": [{"type": "UISprite", "size": [4000, 3000], "depth": 20, "blocksInput": true}]},
      {"name": "ok", "position": [0, -200, 0], "components": [
         {"type": "UISprite", "size": [160, 60], "depth": 21},
         {"type": "Button", "cancel": true, "onClick": {"target": "character", "handler": "pressedBy"}}]},
      {"name": "field", "position": [0, 0, 0], "components": [
         {"type": "Label", "size": [300, 60], "depth": 21},
         {"type": "TextField", "size": [300, 60], "depth": 21}]},
      {"name": "bar", "position": [400, 0, 0], "components": [
         {"type": "ScrollBar", "size": [24, 300], "barSize": 0.25, "depth": 21}]}
    ]}
  ]}])";

// Each test starts with the "page" open, "over" closed, the focus on "b" and an empty journal.
// Tests put input in the engine's queue, run frames and then read the focus or the journal.
class FocusTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::registerRenderComponents();
        engine::registerUiComponents();
        data.scene("ui", kScene);
        makeEngine();
        // The screen size is set before the UI is attached and the scene loaded. With an
        // orthographic size of 360, a height of 720 pixels gives one unit a pixel, and the pointer
        // and touch positions in the tests depend on that.
        eng->screen().width = 1280;
        eng->screen().height = 720;
        engine::attachUi(*eng);
        eng->loadSceneNow("ui");
        // One frame lets the focus settle on the page. The journal is cleared after it, so entries
        // from loading do not show up in calls().
        frames(1);
        journal().clear();
    }
    engine::Focus& focus() { return eng->require<engine::UiSystem>().keyFocus(); }
    // An empty string stands for no focus, so a test can compare names without checking for null
    // first.
    std::string focused() {
        auto* o = focus().focused();
        return o ? o->name() : "";
    }
    // A key as the desktop sends it: down in one frame, up in the next.
    void key(const char* button) {
        eng->input().queueButton(button, true);
        eng->input().queueButton(button, false);
        // Two frames, one for the press and one for the release. With only one, the release would
        // still be waiting when the next key is queued.
        frames(2);
    }
    void back() {
        eng->input().queueBackKey();
        frames(1);
    }
    // The probe's ".update" entries are dropped, which leaves the handler calls in order. The
    // journal keeps growing until it is cleared, so a test that checks twice clears it in between.
    static std::vector<std::string> calls() {
        std::vector<std::string> out;
        for (auto& j : journal())
            if (!j.ends_with(".update")) out.push_back(j);
        return out;
    }
    engine::GameObject* ring() { return eng->find(engine::Focus::kRingObject); }
};
}  // namespace

// The order follows from the positions: "close" at y 300 comes first, then the row at y 100, then
// the row at y -100, each from the smallest x.
TEST_F(FocusTest, StartsOnThePagesDefaultButtonAndNeverOnWhatThePageCovers) {
    EXPECT_EQ(focused(), "b");
    std::vector<std::string> reach;
    for (auto& c : focus().candidates())
        reach.push_back(c.object->name());
    EXPECT_EQ(reach, (std::vector<std::string>{"close", "a", "b", "c", "d", "e"}))
        << "reading order: rows from the top, left to right; not the covered HUD";
}

TEST_F(FocusTest, ArrowsMoveToTheNearestButtonThatWay) {
    struct Case {
        const char* from;
        const char* key;
        const char* to;
    };
    // "c" to "close" shows that the target need not be straight above: it lies 260 to the right
    // and 200 up. Moving right from "d" skips the empty middle of the row and reaches "e".
    const Case cases[] = {
        {"b", nav::kLeft, "a"}, {"b", nav::kRight, "c"},  {"a", nav::kDown, "d"},
        {"c", nav::kDown, "e"}, {"d", nav::kRight, "e"},  {"e", nav::kUp, "c"},
        {"a", nav::kLeft, "a"},  // nothing that way: it stays
        {"d", nav::kDown, "d"}, {"c", nav::kUp, "close"},
    };
    for (const Case& c : cases) {
        // Every case sets its own start, so one wrong move does not spoil the cases after it.
        ASSERT_TRUE(focus().focus(eng->find(c.from))) << c.from;
        key(c.key);
        EXPECT_EQ(focused(), c.to) << c.from << " + " << c.key;
    }
}

TEST_F(FocusTest, TabGoesInReadingOrderAndComesRound) {
    // "e" is last in reading order, so the first Tab has to wrap round to "close" and the second
    // goes on to "a".
    focus().focus(eng->find("e"));
    key(nav::kTab);
    EXPECT_EQ(focused(), "close");
    key(nav::kTab);
    EXPECT_EQ(focused(), "a");
    // From "a" the two buttons together must make one step back, to "close". Counting Tab as well
    // would end on "a" again, and obeying Tab alone would end on "b".
    eng->input().queueButton(nav::kTab, true);  // Shift+Tab sends both
    eng->input().queueButton(nav::kTabBack, true);
    frames(1);
    EXPECT_EQ(focused(), "close");
}

TEST_F(FocusTest, ActivatePressesTheFocusedButtonOnce) {
    key(nav::kRight);
    key(nav::kActivate);
    // key() sends a press and a release, so a single entry also shows that the release does not
    // press the button again.
    EXPECT_EQ(calls(), (std::vector<std::string>{"ch.pressedBy:c"}));
}

TEST_F(FocusTest, AButtonsOwnKeysPressItOnlyWhileItCanBeReached) {
    // The HUD button sits at depth 1 under the page's "dim" sprite at depth 10, which blocks
    // input. "focusable": false keeps it out of the arrow and Tab order but does not switch off
    // its own key.
    key("Fire");
    EXPECT_TRUE(calls().empty()) << "the page covers the HUD button";
    eng->find("page")->setActive(false);
    frames(1);
    key("Fire");
    EXPECT_EQ(calls(), (std::vector<std::string>{"ch.ping"}));
}

TEST_F(FocusTest, BackPressesTheTopmostPagesCancelButton) {
    back();
    EXPECT_EQ(calls(), (std::vector<std::string>{"ch.pressedBy:close"}));
    // Without this the ":close" entry would still be in the list that the second check compares.
    journal().clear();
    eng->find("over")->setActive(true);
    frames(1);
    back();
    EXPECT_EQ(calls(), (std::vector<std::string>{"ch.pressedBy:ok"})) << "not the covered page's";
}

// Back and activate are queued for one frame, and the hook opens "over" within that frame. Neither
// "close" and "b" on the old page nor "ok" on the new one may be pressed.
TEST_F(FocusTest, KeysNeverActOnAPageThatOpenedInTheSameFrame) {
    // A page the frame's own updates open (as the back key opens the exit prompt) takes the keys
    // only from the next frame.
    eng->input().queueBackKey();
    eng->input().queueButton(nav::kActivate, true);
    eng->addHook(engine::Phase::BeforeUpdate, [this] {
        if (eng->input().backKeyDown()) eng->find("over")->setActive(true);
    });
    frames(1);
    EXPECT_TRUE(calls().empty());
    // "over" has no default button, so the first in reading order is taken: "field" at y 0 comes
    // before "ok" at y -200.
    EXPECT_EQ(focused(), "field") << "the new page's first control takes the focus";
}

TEST_F(FocusTest, FocusComesBackWhereItWasWhenACoveringPageCloses) {
    // "e" is not the default button, so ending on it again shows that the earlier place was
    // remembered and not chosen afresh, which would give "b".
    focus().focus(eng->find("e"));
    eng->find("over")->setActive(true);
    frames(1);
    EXPECT_EQ(focused(), "field");
    eng->find("over")->setActive(false);
    frames(1);
    EXPECT_EQ(focused(), "e");
}

TEST_F(FocusTest, ActivateOnATextFieldStartsTypingAndBackEndsIt) {
    eng->find("over")->setActive(true);
    frames(1);
    ASSERT_EQ(focused(), "field");
    auto& ui = eng->require<engine::UiSystem>();
    key(nav::kActivate);
    // Two kinds of focus meet here: focused() names the control the keys are on, while
    // focusedField() is set only during typing. The field has the first before it gets the second.
    ASSERT_NE(ui.focusedField(), nullptr);
    // "ok" lies straight below the field, so outside typing this key would have somewhere to go.
    key(nav::kDown);
    EXPECT_EQ(focused(), "field") << "arrows do not leave a field being typed into";
    back();
    EXPECT_EQ(ui.focusedField(), nullptr);
    // "ok" is the cancel button of this page, so a back key that went on past the field would
    // leave "ch.pressedBy:ok" here.
    EXPECT_TRUE(calls().empty()) << "the back key that ends the typing closes nothing";
    EXPECT_FALSE(eng->find("field")->get<engine::Label>()->caret);
}

TEST_F(FocusTest, TheRingSurroundsTheFocusedButtonAndLiesOverItsCaption) {
    auto* r = ring();
    ASSERT_NE(r, nullptr);
    auto* s = r->get<engine::UISprite>();
    EXPECT_TRUE(r->activeInHierarchy());
    EXPECT_NEAR(r->transform().position().x, 0, 0.01);
    EXPECT_NEAR(r->transform().position().y, 100, 0.01);
    EXPECT_GT(s->size.x, 160);
    EXPECT_GT(s->size.y, 60);
    // One more than the deepest part of the button: its sprite is at 11 and its caption child at
    // 12.
    EXPECT_EQ(s->depth, 13) << "above the caption at depth 12";
    EXPECT_EQ(s->spriteName, engine::Focus::kRing);
    // Four steps from "b": "c", "d", "e" and round to "close". The ring object found above is kept
    // and only its sprite changes, so the pointer s still serves after the moves.
    key(nav::kTab);
    key(nav::kTab);
    key(nav::kTab);
    key(nav::kTab);  // round to "close", a square button
    EXPECT_EQ(focused(), "close");
    EXPECT_EQ(s->spriteName, engine::Focus::kRoundRing);
}

TEST_F(FocusTest, TheMouseTakesTheFocusAndMarksButtonsWithoutFocus) {
    // Positions are in pixels from the bottom left corner, while the scene counts from the centre:
    // "c" at (300, 100) becomes (640 + 300, 360 + 100).
    focus().setPointer(Vec2{940, 460});  // over "c"
    frames(1);
    EXPECT_EQ(focused(), "c");
    // The page has to go first, since its "dim" sprite covers the HUD button. That button at (500,
    // -300) is then at pixel (1140, 60).
    eng->find("page")->setActive(false);
    focus().setPointer(Vec2{1140, 60});  // over the HUD button, which takes no focus
    frames(1);
    auto* hover = eng->find(engine::Focus::kHoverObject);
    ASSERT_NE(hover, nullptr);
    EXPECT_TRUE(hover->activeSelf());
    EXPECT_NEAR(hover->transform().position().x, 500, 0.01);
    // No pointer at all, as opposed to one over empty space, must also hide the hover ring.
    focus().setPointer(std::nullopt);
    frames(1);
    EXPECT_FALSE(hover->activeSelf());
}

TEST_F(FocusTest, APressedButtonLooksPressedUntilTheFingerLifts) {
    auto* picture = eng->find("a")->get<engine::UISprite>();
    // The centre of "a": (-300, 100) in the scene is pixel (340, 460). The Ended touch below uses
    // the same finger and place, so only the lifting changes the look.
    eng->input().queueTouch(0, engine::TouchPhase::Began, {340, 460});
    frames(1);
    EXPECT_LT(picture->color.r, 0.8f);
    eng->input().queueTouch(0, engine::TouchPhase::Ended, {340, 460});
    frames(1);
    EXPECT_EQ(picture->color.r, 1);
}

TEST_F(FocusTest, TheWheelThePageKeysAndFreeArrowsScrollThePagesBar) {
    eng->find("over")->setActive(true);
    frames(1);
    auto* bar = eng->find("bar")->get<engine::ScrollBar>();
    struct Step {
        const char* key;
        bool forward;
    };
    // Three steps forward come before the two back, so the bar has moved off its start by the time
    // it is asked to go back. Each comparison is strict, so every step needs room left on the bar.
    const Step steps[] = {{nav::kWheelDown, true},
                          {nav::kPageDown, true},
                          {nav::kDown, true},
                          {nav::kWheelUp, false},
                          {nav::kPageUp, false}};
    for (const Step& s : steps) {
        // An arrow scrolls only when it has no control to move to. From "field" it would go to
        // "ok" and the bar would stay where it is.
        if (s.key == nav::kDown) focus().focus(eng->find("ok"));  // nothing below "ok"
        // Read after the focus has been moved, so that only the key itself can account for the
        // difference.
        float before = bar->value;
        key(s.key);
        if (s.forward)
            EXPECT_GT(bar->value, before) << s.key;
        else
            EXPECT_LT(bar->value, before) << s.key;
    }
}
