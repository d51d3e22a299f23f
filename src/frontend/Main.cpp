/*
 * Runs the main menu: finds its scene objects by name, switches its panels and starts levels.
 * bindObjects has to finish before the objects are used; bound_ records that, and update and the
 * panel code check it. Progress flows from the settings into LevelArray, which unlockLevels turns
 * into button sprites and openLevel, while levelOpen decides whether a press may load a scene. Two
 * endless routines animate the decorations and the glow of the open level, and a third shakes a
 * locked button. Click sounds and the exit prompt are requested through static flags shared with
 * other classes.
 */
#include "frontend/Main.h"

#include <stdexcept>
#include <utility>

#include "frontend/SoundHandler.h"
#include "frontend/vostrel_engine.h"
#include "platform/anim/animation.h"
#include "platform/core/config.h"
#include "platform/core/configuration.h"
#include "platform/core/engine.h"
#include "platform/host/host_bridge.h"
#include "platform/settings/settings.h"
#include "platform/ui/button.h"
#include "platform/ui/scroll_bar.h"
#include "platform/ui/widgets.h"
#include "state/AdEngine.h"
#include "state/progress.h"
#include "state/worlds.h"

using engine::GameObject;

namespace {
constexpr const char* kPlayerPrefabs = "Controller_PlayerPrefabs";
constexpr const char* kShareText = " check it out 'Plimbo' -";

// The fold button's clips and those of the four buttons it folds: out, then in.
struct FoldClips {
    // A pointer to member, because the table is a constant while the buttons are found only when
    // the menu starts; expandAll applies it to its own instance.
    engine::GameObject* Main::*button;
    const char* out;
    const char* in;
};
// The " 1" suffix does not tell the direction: it marks the in clip of the expand button but the
// out clip of the other four.
constexpr FoldClips kFold[] = {
    {&Main::obj_btn_Expand, "Anim_Btn_Expand", "Anim_Btn_Expand 1"},
    {&Main::obj_btn_Help, "Anim_HelpButton 1", "Anim_HelpButton"},
    {&Main::obj_btn_Share, "Anim_Btn_Share 1", "Anim_Btn_Share"},
    {&Main::obj_btn_Sound, "Anim_Btn_Sound 1", "Anim_Btn_Sound"},
    {&Main::obj_btn_Winner, "Anim_Btn_Winner 1", "Anim_Btn_Winner"},
};

// Both ends are included: prefix "moon_stars_" with 1 and 2 gives "moon_stars_1" and
// "moon_stars_2".
std::vector<std::string> numbered(const std::string& prefix, int first, int last) {
    std::vector<std::string> out;
    for (int i = first; i <= last; ++i)
        out.push_back(prefix + std::to_string(i));
    return out;
}

// Steps to the next frame and wraps to 0 after the last, so the counter stays a valid index: with
// 5 frames, 3 becomes 4 and 4 becomes 0.
void advance(int& counter, size_t frames) {
    counter = counter + 1 < int(frames) ? counter + 1 : 0;
}

void showAds(bool shown) {
    if (shown)
        state::AdEngine::UnHideAds();
    else
        state::AdEngine::HideAds();
}

// Joins the handlers written out by name with one generated entry per index. Index 0 stands for
// level 2, since GameLevel1 opens the tutorial and has a row of its own.
template <size_t... I>
engine::HandlerTable<Main> buildHandlers(std::index_sequence<I...>) {
    // Static, because the table entries are made from c_str() pointers into these strings, which
    // would dangle if the array ended with the call.
    static const std::array<std::string, sizeof...(I)> names = {
        ("GameLevel" + std::to_string(I + 2))...};
    engine::HandlerTable<Main> t = {
        {"btnPlay", &Main::btnPlay},       {"btnHelp", &Main::btnHelp},
        {"btnAbout", &Main::btnAbout},     {"btnBack", &Main::btnBack},
        {"btnShare", &Main::btnShare},     {"btnWinner", &Main::btnWinner},
        {"soundONOFF", &Main::soundONOFF}, {"expandAll", &Main::expandAll},
        {"Policy_Btn", &Main::Policy_Btn}, {"Policy_Close", &Main::Policy_Close},
        {"GameLevel1", &Main::GameLevel1}, {"skipTutorail", &Main::skipTutorail},
    };
    (t.push_back({names[I].c_str(), &Main::GameLevel<int(I) + 2>}), ...);
    return t;
}
}  // namespace

// One index fewer than there are levels: the last index is kLevels - 2, and adding 2 gives level
// kLevels.
const engine::HandlerTable<Main> Main::handlers =
    buildHandlers(std::make_index_sequence<Main::kLevels - 1>());

std::string Main::sceneOf(int level) {
    return state::sceneOfLevel(level);
}

void Main::configure(engine::Config& c) {
    c.ref("PrivacyPolicy_Prompt", PrivacyPolicy_Prompt, true);
    c.ref("ScrollBar", scrollObject_, true);
}

// The order matters: bindObjects comes before showSound, which throws while nothing is bound, and
// LevelArray is filled before unlockLevels, which sets the openLevel that the glow routine indexes
// with.
void Main::start() {
    auto& prefs = engine().require<engine::Settings>();
    High_Score = prefs.getInt("Old_Score");
    showAds(true);
    engine().screen().sleepTimeout = engine::Screen::kNeverSleep;
    bindObjects();

    // The first run stores 1, so sound starts on and soundONOFF later finds a value it can toggle.
    if (prefs.hasKey("muzic")) {
        showSound(prefs.getInt("muzic") != 0);
    } else {
        prefs.setInt("muzic", 1);
        showSound(true);
    }

    obj_Help->setActive(false);
    obj_LevelMenu->setActive(false);
    obj_Tutorail->setActive(false);
    PrivacyPolicy_Prompt->setActive(false);

    // The fresh table is the fallback: a table read from the settings replaces it, otherwise it is
    // written there so the next start finds one.
    LevelArray = progress::freshLevelArray();
    if (auto stored = progress::readLevelArray(prefs))
        LevelArray = std::move(*stored);
    else
        progress::writeLevelArray(prefs, LevelArray);

    // The holder is looked up by name so that a second start of the menu does not add another; the
    // new object is given that exact name for the next lookup to match.
    if (!engine().find(kPlayerPrefabs)) {
        auto* holder = engine().instantiate(std::string("Prefabs/") + kPlayerPrefabs, {}, {});
        holder->setName(kPlayerPrefabs);
    }
    unlockLevels();
    startRoutine("levelSpriteChange", levelSpriteChange());
    startRoutine("spriteChange", spriteChange());
    // The host call is the last step: when it fails the menu is complete and stays on.
    engine().safeCall(this, "start", [this] {
        engine::HostBridge(engine()).submitScoreOnGBoard(High_Score, "Best Score");
    });
}

// Finds each object and checks the component it will be used with, so setSprite and expandAll can
// dereference get<>() without a test. A new object that is animated or changes sprite belongs in
// the matching helper here.
void Main::bindObjects() {
    auto withSprite = [this](const std::string& name) {
        GameObject& o = requireObject(name);
        requireComponent<engine::UISprite>(o);
        return &o;
    };
    auto withClips = [this](const std::string& name) {
        GameObject& o = requireObject(name);
        requireComponent<engine::Animation>(o);
        return &o;
    };
    obj_Tutorail = &requireObject("Sp_Tutorial");
    obj_Menu = &requireObject("Sp_Menu");
    obj_Help = &requireObject("Sp_Help");
    obj_LevelMenu = &requireObject("Sp_LevelMenu");
    obj_btn_Expand = withClips("btn_Expand");
    obj_btn_Help = withClips("btn_help");
    obj_btn_Share = withClips("btn_Share");
    obj_btn_Sound = withClips("btn_Sound");
    // This button needs both: it folds with an animation, and showSound swaps its sprite.
    requireComponent<engine::UISprite>(*obj_btn_Sound);
    obj_btn_Winner = withClips("btn_Winner");
    obj_RainBow = withSprite("sprite_RainBow");
    obj_Moon = withSprite("sprite_MoonStar");
    obj_SnowFall = withSprite("sprite_snowFall");
    obj_Rain = withSprite("sprite_Rain");
    for (int k = 0; k < kLevels; ++k) {
        obj[size_t(k)] = withSprite("Level_" + std::to_string(k + 1));
        obj2[size_t(k)] = withSprite("Level_" + std::to_string(k + 1) + "_Anim");
    }
    ScrollBar = &requireComponent<engine::ScrollBar>(*scrollObject_);
    rainBowAnimation = numbered("rainbow_effect_", 1, 5);
    // Written out because the names are irregular: the first two have no underscore, so numbered
    // cannot make them.
    rainAnimation = {"rain1", "rain2", "rain_3", "rain_4"};
    moonAnimation = numbered("moon_stars_", 1, 2);
    snowFallAnimation = numbered("snow_effect_", 1, 4);
    levelAnimation = numbered("level-effect_", 1, 6);
    // Set last, so a failure at any lookup above leaves it false and update does nothing.
    bound_ = true;
}

void Main::requireBound() const {
    // Controls stay clickable when start failed; they must not reach the missing objects.
    if (!bound_) throw std::logic_error("the menu's objects are not bound (its start failed)");
}

void Main::update() {
    if (!bound_) return;
    const bool back = engine().input().backKeyDown();
    if (vostrel_engine::is_active_menu) {
        showAds(true);
        vostrel_engine::is_active_menu = false;
        obj_Menu->setActive(true);
    }
    // Tested before the other panels on purpose. They answer the back key by showing the main
    // panel, so with this test after them one press in the level menu would go on to the exit
    // prompt.
    if (back && obj_Menu->activeSelf()) {
        showAds(false);
        vostrel_engine::is_show_prompt = true;  // the boot controller draws the exit prompt
        obj_Menu->setActive(false);
    }
    if (back && obj_LevelMenu->activeSelf()) panels(false, true, false, false);
    if (back && obj_Help->activeSelf()) panels(false, true, false, false);
    // The policy prompt is not one of the four panels that panels() sets, so it is closed
    // separately, and the ads hidden by Policy_Btn come back.
    if (back && PrivacyPolicy_Prompt->activeSelf()) {
        showAds(true);
        PrivacyPolicy_Prompt->setActive(false);
        obj_Menu->setActive(true);
        obj_LevelMenu->setActive(false);
        obj_Tutorail->setActive(false);
    }
    // The Scores button's key (L, the gamepad's Y) works while the main panel shows.
    if (engine().input().buttonDown("Leaderboard") && obj_Menu->activeSelf()) btnWinner();
    // A run left paused (menu button of a paused game) plays again when it is next entered.
    for (auto* world : state::worldsInMenuOrder()) {
        if (world->run->gamestate != state::PAUSE) continue;
        world->run->gamestate = state::PLAY;
        panels(false, true, false, false);
        break;
    }
}

// Sets all four panels in one call, so none stays on from the state before; the policy prompt is
// left as it is.
void Main::panels(bool help, bool menu, bool levelMenu, bool tutorial) {
    requireBound();
    obj_Help->setActive(help);
    obj_Menu->setActive(menu);
    obj_LevelMenu->setActive(levelMenu);
    obj_Tutorail->setActive(tutorial);
}

// The panel buttons: a click, then the four panels as the button's row says.
void Main::panelButton(bool help, bool menu, bool levelMenu, bool tutorial) {
    SoundHandler::isButtonClick = true;
    panels(help, menu, levelMenu, tutorial);
}

void Main::btnPlay() {
    panelButton(false, false, true, false);
}
void Main::btnHelp() {
    panelButton(true, false, false, false);
}
void Main::btnBack() {
    panelButton(false, true, false, false);
}
// The one row with no panel at all: all four are switched off.
void Main::btnAbout() {
    panelButton(false, false, false, false);
}

void Main::btnShare() {
    SoundHandler::isButtonClick = true;
    auto& config = engine().require<engine::Configuration>();
    engine::HostBridge(engine()).ShareOption(kShareText + config.endpoint("friendlink.aspx?id=") +
                                             vostrel_engine::AppID);
}

void Main::btnWinner() {
    SoundHandler::isButtonClick = true;
    engine::HostBridge host(engine());
    is_login = host.isLogin();
    if (is_login)
        host.onShowLeaderboardsRequested();
    else
        host.onSignInButtonClicked();  // the leaderboard waits for the next press
}

void Main::soundONOFF() {
    auto& prefs = engine().require<engine::Settings>();
    switch (prefs.getInt("muzic")) {
        case 1:
            prefs.setInt("muzic", 0);
            showSound(false);
            break;
        case 0:
            prefs.setInt("muzic", 1);
            showSound(true);
            break;
        default:
            break;  // a value from elsewhere is left alone
    }
}

void Main::showSound(bool on) {
    requireBound();
    setSprite(obj_btn_Sound, on ? "sound_on_button" : "sound_off_button");
    vostrel_engine::_CheckSound = on ? 1 : 0;
}

// count holds the fold state: 0 plays the out clips and becomes 1, the next press plays the in
// clips and returns it to 0.
void Main::expandAll() {
    SoundHandler::isExpandButton = true;
    requireBound();
    for (const FoldClips& f : kFold)
        (this->*f.button)->get<engine::Animation>()->play(count == 0 ? f.out : f.in);
    count = count == 0 ? 1 : 0;
}

// Hides the ads while the prompt is open; Policy_Close and the back key show them again. The
// scroll bar returns to 0, so the position of an earlier visit is not kept.
void Main::Policy_Btn() {
    requireBound();
    showAds(false);
    PrivacyPolicy_Prompt->setActive(true);
    ScrollBar->setValue(0);
    obj_Menu->setActive(false);
}

void Main::Policy_Close() {
    requireBound();
    showAds(true);
    PrivacyPolicy_Prompt->setActive(false);
    obj_Menu->setActive(true);
}

// Shows the tutorial panel instead of loading a scene; level 1 itself is started by skipTutorail.
void Main::GameLevel1() {
    SoundHandler::isLevelButton = true;
    panels(false, false, false, true);
}

bool Main::levelOpen(int n) const {
    // A table of another length (set from outside) keeps its missing levels locked.
    return n >= 1 && size_t(n) <= LevelArray.size() && LevelArray[size_t(n - 1)] == 1;
}

// An open level loads its scene, a locked one shakes its button. stopRoutine may cut a running
// shake off mid-step, leaving that button displaced; shaking_ still names it, and the new shake
// puts it back first.
void Main::levelButton(int n) {
    gameLevel = n;
    if (!levelOpen(n)) {
        stopRoutine("shake");
        startRoutine("shake", shake(n));
        return;
    }
    if (n != 9) SoundHandler::isLevelButton = true;  // level 9 has always started silently
    Play();
}

void Main::skipTutorail() {
    gameLevel = 1;
    if (!levelOpen(1)) return;
    SoundHandler::isLevelButton = true;
    Play();
}

// A level without a scene name loads nothing and the menu stays.
void Main::Play() {
    std::string scene = sceneOf(gameLevel);
    if (!scene.empty()) engine().loadScene(scene);
}

void Main::setSprite(engine::GameObject* o, const std::string& name) {
    o->get<engine::UISprite>()->setSprite(name);  // bound with a sprite at start
}

// The loop runs to the end without a break, so openLevel becomes the zero-based index of the
// highest open level: with 1, 1, 1, 0 it ends at 2, which is level 3. showLevelsDone follows
// because it reads that index.
void Main::unlockLevels() {
    for (int k = 0; k < kLevels; ++k) {
        if (size_t(k) < LevelArray.size() && LevelArray[size_t(k)] != 0) {
            setSprite(obj[size_t(k)], "level_" + std::to_string(k + 1));
            openLevel = k;
        } else {
            setSprite(obj[size_t(k)], "level-effect_off_1");
        }
    }
    showLevelsDone();
}

void Main::showLevelsDone() {
    for (int k = 0; k < kLevels; ++k) {
        // Level k + 1 is done when the one after it is open; the last one has no such mark.
        const bool done = size_t(k + 1) < LevelArray.size() && LevelArray[size_t(k + 1)] != 0;
        // The star and the button are both optional, so a level object without them is passed
        // over. Of the buttons, only the highest open level's becomes the default.
        if (auto* star = obj[size_t(k)]->child("Level_" + std::to_string(k + 1) + "_Done"))
            star->setActive(done);
        if (auto* b = obj[size_t(k)]->get<engine::Button>()) b->isDefault = k == openLevel;
    }
}

// Moves the button of level n sideways and back. Each offset is added to the saved x, not to the
// current one, so no drift builds up: from x = 100 it goes to 109, 91, 106, 94, 103 and 100 again,
// with 0.035 s after each step. The closing 0 restores the position, and shaking_ = -1 then says
// there is nothing left to undo.
engine::Routine Main::shake(int n) {
    // A shake under way ends where it started before the new one begins.
    if (shaking_ >= 0) {
        auto& t = obj[size_t(shaking_)]->transform();
        t.setLocalPosition({shakeFrom_, t.localPosition().y, t.localPosition().z});
    }
    shaking_ = n - 1;
    auto& t = obj[size_t(shaking_)]->transform();
    shakeFrom_ = t.localPosition().x;
    static constexpr float kSteps[] = {9, -9, 6, -6, 3, 0};
    for (float dx : kSteps) {
        t.setLocalPosition({shakeFrom_ + dx, t.localPosition().y, t.localPosition().z});
        co_await engine::wait(0.035);
    }
    shaking_ = -1;
}

// Each decoration has its own counter because the lists differ in length (5, 2, 4 and 4 frames); a
// shared one would run past the shorter lists.
engine::Routine Main::spriteChange() {
    for (;;) {
        co_await engine::wait(kDecorationSeconds);
        setSprite(obj_RainBow, rainBowAnimation[size_t(counter)]);
        setSprite(obj_Moon, moonAnimation[size_t(counter2)]);
        setSprite(obj_SnowFall, snowFallAnimation[size_t(counter3)]);
        setSprite(obj_Rain, rainAnimation[size_t(counter4)]);
        advance(counter, rainBowAnimation.size());
        advance(counter2, moonAnimation.size());
        advance(counter3, snowFallAnimation.size());
        advance(counter4, rainAnimation.size());
    }
}

engine::Routine Main::levelSpriteChange() {
    for (;;) {
        co_await engine::wait(kGlowSeconds);
        // openLevel is read anew on each pass, so the glow follows if unlockLevels moves it.
        setSprite(obj2[size_t(openLevel)], levelAnimation[size_t(counter5)]);
        advance(counter5, levelAnimation.size());
    }
}
