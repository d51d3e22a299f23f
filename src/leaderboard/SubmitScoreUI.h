#pragma once
// The score submission panel "Panel - SubmitBoard" of every world scene, a component of
// "UI Root". After a new best score the runner calls SetStart; the player picks an icon, enters
// a name once, and the score goes to the maker's leaderboard server in one form post.
//
// Names that would break the leaderboard's answer format (see protocol/player_name.h) are refused
// in the name field with its hint, and a stored name that breaks the rules counts as no name.

#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/registry.h"
#include "platform/net/form_encoding.h"

namespace engine {
class HttpRequest;
}

class SubmitScoreUI : public engine::Behaviour {
  public:
    engine::FormFields score_Postdata;
    std::shared_ptr<engine::HttpRequest> W_submit_score;
    std::string DeviceUniqueID;
    std::string ApplicationID = "1048";
    std::string StarId = "5";
    std::string IconId = "1";
    std::string ScoreId = "1000";
    std::string NameId = "Enter Name";
    engine::GameObject* Character = nullptr;        // "Character", preview of the chosen icon
    engine::GameObject* ScoreText = nullptr;        // "ScoreText"
    engine::GameObject* NameSprite = nullptr;       // "NameSprite", the name input box
    engine::GameObject* NameText = nullptr;         // "NameText", the typed name
    engine::GameObject* EditButton = nullptr;       // "EditName"
    engine::GameObject* DefaultNameText = nullptr;  // "DefaultNameText", the saved name
    engine::GameObject* NoticeBoardText = nullptr;  // "NoticeBoardText"
    engine::GameObject* SubmitButton = nullptr;     // "SubmitButton"
    engine::GameObject* IconList = nullptr;         // "Icon List"
    engine::GameObject* Panel_Score = nullptr;      // "Panel - SubmitBoard"
    engine::GameObject* OkName = nullptr;           // "OkName"

    void start() override;
    void update() override;

    // The panel opens for a new best score: the coin count becomes the score.
    void SetStart();
    void character_id(engine::GameObject* go);
    void editButtonClick();
    void submitButtonClick();
    void closeButtonClick();
    void okButtonClick();

    static const engine::HandlerTable<SubmitScoreUI> handlers;

  private:
    bool ready(const char* handler) const;
    void nameState();
    void showStars();
    void score();
    engine::Routine submitscore();
    void notice(const std::string& text);
    void showName(const std::string& name);
    // The name in the box; nothing typed yet gives "".
    std::string typedName() const;
    void showNameHint();

    engine::GameObject* nameHint_ = nullptr;  // "NameHint", under the input box
    bool placeholder_ = false;                // the box shows "Enter Name", not typed text
    bool bound_ = false;
};
