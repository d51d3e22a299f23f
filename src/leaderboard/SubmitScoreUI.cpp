/*
 * Runs the panel that sends a player's name, icon and score to a web server. start() loads the
 * name and score from the settings, checks them and binds the scene's widgets; bound_ records that
 * this succeeded, and without it update() and the button handlers do nothing. submitButtonClick()
 * settles and stores the name, then score() fills score_Postdata and starts the submitscore()
 * routine, which waits for the transfer and shows the outcome. A NameId of kNoName stands for no
 * name and a ScoreId of "0" for no score; either one stops a submission.
 */
#include "leaderboard/SubmitScoreUI.h"

#include <stdexcept>

#include "leaderboard/record_date.h"
#include "leaderboard/score_form.h"
#include "platform/core/configuration.h"
#include "platform/core/engine.h"
#include "platform/net/http_client.h"
#include "platform/settings/settings.h"
#include "platform/ui/text_field.h"
#include "platform/ui/widgets.h"
#include "protocol/player_name.h"
#include "state/calls.h"
#include "state/store.h"

using engine::GameObject;
using protocol::kNoName;

namespace {
constexpr const char* kSubmitting = "Submitting Score...";
constexpr const char* kTryLater = "Please try after sometime...";
constexpr const char* kSubmitted = "Submit Score Successfully!!!";
// Bounds both the icon picked in start() and the numbers iconOfName() accepts, so each number from
// 1 to this one needs a "character_" sprite.
constexpr int kIcons = 10;
constexpr int kStars = 5;

std::string iconSprite(const std::string& icon) {
    return "character_" + icon;
}

// The second piece of the name split at "_" when it is an icon number, else "".
std::string iconOfName(const std::string& name) {
    size_t start = name.find('_');
    if (start == std::string::npos) return "";
    // "Icon_7" has no second "_", so the length comes out huge and substr cuts it at the end of
    // the name, giving "7"; "Icon_7_x" gives "7" too.
    std::string piece = name.substr(start + 1, name.find('_', start + 1) - start - 1);
    // Comparing with the printed numbers refuses forms such as "07" or "7a" without any parsing.
    for (int i = 1; i <= kIcons; ++i)
        if (piece == std::to_string(i)) return piece;
    return "";
}

// The object must carry a Label, since the result of get is not tested; start() checks this for
// the four objects passed here.
void setText(GameObject* o, const std::string& text) {
    o->get<engine::Label>()->text = text;
}
}  // namespace

const engine::HandlerTable<SubmitScoreUI> SubmitScoreUI::handlers = {
    {"SetStart", &SubmitScoreUI::SetStart},
    {"character_id", &SubmitScoreUI::character_id},
    {"editButtonClick", &SubmitScoreUI::editButtonClick},
    {"submitButtonClick", &SubmitScoreUI::submitButtonClick},
    {"closeButtonClick", &SubmitScoreUI::closeButtonClick},
    {"okButtonClick", &SubmitScoreUI::okButtonClick},
};

void SubmitScoreUI::start() {
    auto& prefs = engine().require<engine::Settings>();
    // On a first run the member's default is written to the settings, so the key exists from then
    // on.
    if (prefs.hasKey("NameId"))
        NameId = prefs.getString("NameId");
    else
        prefs.setString("NameId", NameId);
    if (prefs.hasKey("ScoreId"))
        ScoreId = prefs.getString("ScoreId");
    else
        prefs.setString("ScoreId", ScoreId);
    // Stored values come from outside too; one that would break the board is not sent.
    if (auto why = protocol::nameProblem(NameId); why && NameId != kNoName) {
        engine::log::warn("SubmitScoreUI: the stored leaderboard name \"", NameId,
                          "\" is not used: ", *why);
        // Only the member changes here; the stored name stays until the next press of the submit
        // button overwrites it.
        NameId = kNoName;
    }
    if (!leaderboard::validScoreText(ScoreId)) {
        engine::log::warn("SubmitScoreUI: the stored score \"", ScoreId,
                          "\" is not a whole number; nothing is sent until a new score");
        // "0" is the value at which submitButtonClick() returns before sending.
        ScoreId = "0";
    }
    DeviceUniqueID = engine().device().uniqueIdentifier;
    // A missing service or an empty setting keeps the default ApplicationID.
    if (auto* config = engine().service<engine::Configuration>())
        if (std::string id = config->get("leaderboard.gameId"); !id.empty()) ApplicationID = id;

    Character = &requireObject("Character");
    ScoreText = &requireObject("ScoreText");
    NameSprite = &requireObject("NameSprite");
    NameText = &requireObject("NameText");
    EditButton = &requireObject("EditName");
    DefaultNameText = &requireObject("DefaultNameText");
    NoticeBoardText = &requireObject("NoticeBoardText");
    SubmitButton = &requireObject("SubmitButton");
    IconList = &requireObject("Icon List");
    Panel_Score = &requireObject("Panel - SubmitBoard");
    OkName = &requireObject("OkName");
    // The hint is optional: a scene without it leaves nameHint_ null, and each use tests for that.
    nameHint_ = findObject("NameHint");
    if (!Character->get<engine::UISprite>())
        throw std::runtime_error("\"" + Character->path() + "\" has no UISprite");
    for (GameObject* o : {ScoreText, NameText, DefaultNameText, NoticeBoardText})
        if (!o->get<engine::Label>())
            throw std::runtime_error("\"" + o->path() + "\" has no Label");
    // Set only after the lookups and checks above, so an exception among them leaves it false and
    // ready() turns the handlers away.
    bound_ = true;

    IconId = std::to_string(engine().random().range(1, kIcons + 1));
    Character->get<engine::UISprite>()->setSprite(iconSprite(IconId));

    setText(ScoreText, ScoreId);
    NoticeBoardText->setActive(false);
    setText(DefaultNameText, NameId);
    showName(NameId);
    OkName->setActive(false);
    if (nameHint_) nameHint_->setActive(false);
    showStars();
    nameState();
}

void SubmitScoreUI::update() {
    // "Enter Name" stands in the box until the player taps it; typing replaces it.
    if (!bound_ || !placeholder_ || !NameText->activeInHierarchy()) return;
    auto* field = NameText->get<engine::TextField>();
    if (!field || !field->focused()) return;
    field->setText(typedName());
    placeholder_ = false;
}

// With a saved name, shows it as plain text and hides the input box. Without one, hides that text
// and the edit button, and leaves the input box as it was.
void SubmitScoreUI::nameState() {
    if (NameId != kNoName) {
        setText(DefaultNameText, NameId);
        DefaultNameText->setActive(true);
        NameSprite->setActive(false);
    } else {
        DefaultNameText->setActive(false);
        EditButton->setActive(false);
    }
}

// The rating the submission will carry, as stars under the score (decoration only).
void SubmitScoreUI::showStars() {
    GameObject* stars = Panel_Score->child("Stars");
    if (!stars) return;
    int lit = leaderboard::starRating(state::store::coin);
    // A rating of 3 fills RatingStar1 to RatingStar3 and empties the other two; a star or sprite
    // absent from the scene is skipped.
    for (int i = 1; i <= kStars; ++i)
        if (GameObject* s = stars->child("RatingStar" + std::to_string(i)))
            if (auto* sprite = s->get<engine::UISprite>())
                sprite->setSprite(i <= lit ? "star_full" : "star_empty");
}

// Each handler calls this first, because the widget pointers are null until start() has bound
// them.
bool SubmitScoreUI::ready(const char* handler) const {
    if (!bound_)
        engine::log::error("SubmitScoreUI.", handler,
                           ": the panel did not start (see the scene error above); nothing done");
    return bound_;
}

void SubmitScoreUI::SetStart() {
    if (!ready("SetStart")) return;
    ScoreId = std::to_string(state::store::coin);
    // Stored at once, so the score is still there for a later start() if the player leaves without
    // submitting.
    engine().require<engine::Settings>().setString("ScoreId", ScoreId);
    setText(ScoreText, ScoreId);
    NoticeBoardText->setActive(false);
    OkName->setActive(false);
    if (nameHint_) nameHint_->setActive(false);
    showStars();
    nameState();
}

void SubmitScoreUI::character_id(GameObject* go) {
    if (!ready("character_id")) return;
    // Icon buttons carry their number after the "_" of their name: "Icon_7".
    std::string name = go ? go->name() : "";
    // An unusable button name returns before IconId changes, so the earlier choice and its preview
    // stay together.
    std::string piece = iconOfName(name);
    if (piece.empty()) {
        engine::log::error("SubmitScoreUI.character_id: the icon button \"", name,
                           "\" is not named \"<name>_<number from 1 to ", kIcons, ">\"");
        return;
    }
    IconId = piece;
    Character->get<engine::UISprite>()->setSprite(iconSprite(IconId));
}

void SubmitScoreUI::editButtonClick() {
    if (!ready("editButtonClick")) return;
    NameSprite->setActive(true);
    DefaultNameText->setActive(false);
    EditButton->setActive(false);
    showName(NameId);
}

void SubmitScoreUI::showName(const std::string& name) {
    setText(NameText, name);
    placeholder_ = name == kNoName;
}

std::string SubmitScoreUI::typedName() const {
    std::string text = NameText->get<engine::Label>()->text;
    // Keys that came with the focus, before the box was cleared, follow the stand-in text.
    if (placeholder_ && text.rfind(kNoName, 0) == 0) text.erase(0, std::string(kNoName).size());
    return text;
}

void SubmitScoreUI::showNameHint() {
    if (nameHint_) nameHint_->setActive(true);
}

void SubmitScoreUI::submitButtonClick() {
    if (!ready("submitButtonClick")) return;
    // The box counts only while it is visible; otherwise NameId keeps the saved name.
    if (NameText->activeInHierarchy()) {
        std::string typed = typedName();
        auto why = protocol::nameProblem(typed);
        // An empty box gets no hint, as nothing was typed that needs correcting.
        if (why && !typed.empty()) {
            engine::log::info("SubmitScoreUI: the name \"", typed, "\" cannot be sent: ", *why);
            showNameHint();
        }
        // A refused name also replaces the earlier NameId, so the check below ends the submission.
        NameId = why ? kNoName : typed;
    }
    auto& prefs = engine().require<engine::Settings>();
    // Saved before the check below, so a press that sends nothing still stores the name and score.
    prefs.setString("NameId", NameId);
    prefs.setString("ScoreId", ScoreId);
    engine::log::info("NameId", NameId);
    if (ScoreId == "0" || NameId == kNoName) return;

    IconList->setActive(false);
    NameSprite->setActive(false);
    setText(DefaultNameText, NameId);
    DefaultNameText->setActive(true);
    EditButton->setActive(false);
    // With the button hidden, a second press cannot start another transfer while this one runs.
    SubmitButton->setActive(false);
    notice(kSubmitting);
    score();
}

void SubmitScoreUI::notice(const std::string& text) {
    setText(NoticeBoardText, text);
    NoticeBoardText->setActive(true);
}

void SubmitScoreUI::score() {
    StarId = std::to_string(leaderboard::starRating(state::store::coin));
    // The form is built completely before the routine starts, because submitscore() reads
    // score_Postdata as its request body.
    score_Postdata =
        leaderboard::scoreForm({.gameId = ApplicationID,
                                .name = NameId,
                                .score = ScoreId,
                                .iconId = IconId,
                                .star = StarId,
                                .uid = DeviceUniqueID,
                                .date = leaderboard::formatRecordDate(engine().clock().now())});
    startRoutine("submitscore", submitscore());
}

engine::Routine SubmitScoreUI::submitscore() {
    // The answer's text is not read: any transfer that ends without an error is a success.
    try {
        auto& config = engine().require<engine::Configuration>();
        auto& http = engine().require<engine::HttpClient>();
        // The request is kept in a member as well as awaited, so it stays reachable while the
        // transfer runs.
        W_submit_score = http.postForm(config.endpoint("savescore.aspx"), score_Postdata);
        auto request = co_await engine::httpDone(W_submit_score);
        if (request->ok()) {
            notice(kSubmitted);
        } else {
            // A refusal (4xx) says in one line which field the server did not take.
            std::string reason = request->status() >= 400 ? request->text().substr(0, 200) : "";
            engine::log::info("SubmitScoreUI: the score was not sent: ", request->error(),
                              reason.empty() ? "" : " (", reason, reason.empty() ? "" : ")");
            notice(kTryLater);
        }
        // Shown after success and failure alike, and again in the handler below, so no outcome
        // leaves the player without the OK control.
        OkName->setActive(true);
    } catch (const std::exception& e) {
        engine::log::warn("SubmitScoreUI: the score was not sent: ", e.what());
        notice(kTryLater);
        OkName->setActive(true);
    }
}

void SubmitScoreUI::closeButtonClick() {
    if (!ready("closeButtonClick")) return;
    Panel_Score->setActive(false);
    state::callCurrentWorld(engine(), "SetSubmitScore_Off");
}

// Sends the world the same message as closeButtonClick() but does not hide Panel_Score itself.
void SubmitScoreUI::okButtonClick() {
    if (!ready("okButtonClick")) return;
    state::callCurrentWorld(engine(), "SetSubmitScore_Off");
}
