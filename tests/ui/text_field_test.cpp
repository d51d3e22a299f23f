// The text field: what a player can type into it, and the hint when something is refused.
#include <gtest/gtest.h>

#include "platform/render/register.h"
#include "platform/ui/text_field.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widgets.h"
#include "support/engine_fixture.h"

using namespace coretest;
using engine::TextField;

namespace {
// Feeds a text field limited to five characters that refuses # and comma, and checks the text
// kept, the return value and the hint. Text reaches it directly through type and edit, or through
// the engine's input queue, where the field must first get the keyboard by a touch and a frame
// must pass. SetUp registers the component types before it loads the scene that names them.
class TextFieldTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::registerRenderComponents();
        engine::registerUiComponents();
        data.scene("f", R"([{"name": "UI Root", "children": [
            {"name": "Camera", "components": [{"type": "Camera", "role": "ui", "orthographicSize": 360}]},
            {"name": "NameText", "components": [{"type": "Label", "text": ""},
              {"type": "TextField", "maxLength": 5, "forbidden": "#,", "hint": "Hint", "size": [300, 60]}]},
            {"name": "Hint", "active": false, "components": [{"type": "Label", "text": "no # or ,"}]}]}])");
        makeEngine();
        engine::attachUi(*eng);
        eng->loadSceneNow("f");
        frames(1);
        field = eng->find("NameText")->get<TextField>();
    }
    bool hintShown() { return eng->find("Hint")->activeSelf(); }
    TextField* field = nullptr;
};
}  // namespace

TEST_F(TextFieldTest, TypedTextIsCheckedCharacterByCharacter) {
    struct Case {
        std::string typed, text;
        bool refused;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"Zoe", "Zoe", false},
             {"Zoë Q", "Zoë Q", false},    // five characters, six bytes
             {"abcdefgh", "abcde", true},  // at most five
             {"a#b,c", "abc", true},       // the separators of the leaderboard's records
             {"a\tb\nc", "abc", false},    // control characters never go in
             {"\xC3\x28", "", true},       // not UTF-8 at all
             {"日本語です!", "日本語です", true}}) {
        // One field serves the whole table, so text or a hint left by one case would spoil the
        // next.
        field->setText("");
        eng->find("Hint")->setActive(false);
        // False does not mean that nothing went in: "a#b,c" leaves "abc" and returns false, while
        // the tab and newline of "a\tb\nc" are dropped and it still returns true.
        EXPECT_EQ(field->type(c.typed), !c.refused) << c.typed;
        EXPECT_EQ(field->text(), c.text) << c.typed;
        EXPECT_EQ(hintShown(), c.refused) << c.typed;
    }
}

TEST_F(TextFieldTest, BackspaceRemovesAWholeCharacter) {
    // The é is two bytes in UTF-8, so taking off a single byte would leave half a character
    // behind.
    field->type("aé");
    field->edit(engine::EditKey::Backspace);
    EXPECT_EQ(field->text(), "a");
}

TEST_F(TextFieldTest, ATapGivesItTheKeyboardAndKeysGoIn) {
    auto& ui = eng->require<engine::UiSystem>();
    EXPECT_EQ(ui.focusedField(), nullptr);
    eng->input().queueTouch(0, engine::TouchPhase::Began, {640, 360});
    eng->input().queueTouch(0, engine::TouchPhase::Ended, {640, 360});
    frames(2);
    EXPECT_EQ(ui.focusedField(), field);
    // Both wait for the same frame and apply in this order: "Ann", then one character off.
    eng->input().queueText("Ann");
    eng->input().queueEditKey(engine::EditKey::Backspace);
    frames(1);
    EXPECT_EQ(field->text(), "An");
    // A touch elsewhere takes the keyboard away.
    eng->input().queueTouch(0, engine::TouchPhase::Began, {10, 10});
    frames(1);
    EXPECT_EQ(ui.focusedField(), nullptr);
    eng->input().queueText("x");
    frames(1);
    EXPECT_EQ(field->text(), "An");
}
