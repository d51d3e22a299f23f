#include "frontend/vostrel_engine.h"

#include "frontend/browser.h"
#include "platform/audio/audio_source.h"
#include "platform/core/config.h"
#include "platform/core/configuration.h"
#include "platform/core/engine.h"
#include "platform/host/host_bridge.h"
#include "platform/settings/settings.h"
#include "platform/ui/gui.h"
#include "state/AdEngine.h"

std::string vostrel_engine::AppID;
int vostrel_engine::_CheckSound = 0;
bool vostrel_engine::is_show_prompt = false;
bool vostrel_engine::is_active_menu = false;
std::string vostrel_engine::ads_skin;

namespace {
constexpr const char* kSkin = "New GUISkin";
constexpr const char* kAppIdFallback = "1116";
constexpr const char* kMenuScene = "HomeScreen";
constexpr float kBackdropAlpha = 50.0f / 255.0f;
// The games button shows the "download" face while the counter is at most this.
constexpr int kSwapAbove = 29;
constexpr int kCycleEnd = 51;
}  // namespace

const engine::HandlerTable<vostrel_engine> vostrel_engine::handlers = {
    {"Privacy_Accept_Btn", &vostrel_engine::Privacy_Accept_Btn},
};

void vostrel_engine::configure(engine::Config& c) {
    using Texture = std::string vostrel_engine::*;
    static const std::pair<const char*, Texture> kTextures[] = {
        {"txt_bg", &vostrel_engine::txt_bg},
        {"txt_back", &vostrel_engine::txt_back},
        {"txt_exit", &vostrel_engine::txt_exit},
        {"_txt_rateus", &vostrel_engine::_txt_rateus},
        {"txt_exit_text", &vostrel_engine::txt_exit_text},
        {"more_games", &vostrel_engine::more_games},
        {"download_games", &vostrel_engine::download_games},
        {"game_bg", &vostrel_engine::game_bg},
    };
    c.field("boot", boot);
    c.ref("PrivacyPolicy_Prompt", PrivacyPolicy_Prompt, boot);
    for (auto [key, texture] : kTextures)
        c.field(key, this->*texture);
    c.field("_size", _size);
}

void vostrel_engine::showPrompt(bool shown) {
    if (auto* p = prompt_.get()) p->setActive(shown);
}

void vostrel_engine::awake() {
    // One controller lives for the whole process: the copy a later scene brings goes again.
    for (auto& o : engine().objects())
        if (auto* other = o->get<vostrel_engine>(); other && other != this && !other->spare_) {
            spare_ = true;
            setEnabled(false);
            engine().destroy(&gameObject());
            return;
        }
    engine().dontDestroyOnLoad(&gameObject());
    prompt_ = PrivacyPolicy_Prompt;
    audio_ = gameObject().get<engine::AudioSource>();
    games = download_games;  // the first prompt frame may come before the first swap
    showPrompt(false);
    auto& prefs = engine().require<engine::Settings>();
    if (!prefs.hasKey("PolicyAccepted")) prefs.setInt("PolicyAccepted", 0);
    hostStep("awake", [this] { engine::HostBridge(engine()).setBuildForGplay("1"); });
}

void vostrel_engine::start() {
    ads_skin = kSkin;
    auto* config = engine().service<engine::Configuration>();
    AppID = config ? config->get("app.id") : "";
    if (AppID.empty()) AppID = kAppIdFallback;
    // A game started past the boot scene has been through none of it; the controller keeps its
    // sound step and the exit prompt.
    if (!boot) return;
    state::AdEngine::HideAds();  // no banner during boot
    hostStep("start", [this] {
        engine::HostBridge host(engine());
        host.set_AppId(AppID);
        startRoutine("hide_spalsh", hide_spalsh());
        if (engine().require<engine::Settings>().getInt("PolicyAccepted") == 1)
            engine().loadScene(kMenuScene);
        else
            showPrompt(true);
        // The menu loads at the end of this frame, so the sign-in runs in both cases.
        is_login = host.isLogin();
        if (!is_login) host.onSignInButtonClicked();
    });
}

void vostrel_engine::hostStep(std::string_view callback, const std::function<void()>& step) {
    // A failing host call ends the rest of the step, logged as the engine logs a callback that
    // throws; the controller itself stays on for its sound step and the exit prompt.
    engine().safeCall(this, callback, step);
}

engine::Routine vostrel_engine::hide_spalsh() {
    co_await engine::wait(kSplashSeconds);
    engine::HostBridge(engine()).hideSplashView();
}

void vostrel_engine::Privacy_Accept_Btn() {
    engine().require<engine::Settings>().setInt("PolicyAccepted", 1);
    showPrompt(false);
    engine().loadScene(kMenuScene);
}

void vostrel_engine::update() {
    SwipeTexture();
    auto& prefs = engine().require<engine::Settings>();
    if (!prefs.hasKey("muzic")) return;
    bool on = prefs.getInt("muzic") != 0;
    _CheckSound = on ? 1 : 0;
    if (audio_) audio_->volume = on ? 1.0f : 0.0f;
}

void vostrel_engine::SwipeTexture() {
    if (!is_show_prompt) return;
    games = temp > kSwapAbove ? more_games : download_games;
    if (temp >= kCycleEnd) temp = 0;
    ++temp;
}

void vostrel_engine::onSceneLoaded(const std::string&) {
    if (!prompt_) PrivacyPolicy_Prompt = nullptr;  // gone with the boot scene
}

void vostrel_engine::onGUI(engine::Gui& gui) {
    if (is_show_prompt) prompt_cp(gui);
}

vostrel_engine::Frame vostrel_engine::frameOf(const engine::Gui& gui) {
    const float sw = float(gui.screenWidth()), sh = float(gui.screenHeight());
    // The card painted on the backdrop leaves these shares of the screen around it; the
    // reference frame goes into the card whole, its sides scaled alike, so that at no screen
    // shape do the buttons leave the card or run into each other.
    const engine::Rect card{sw * kCardSide, sh * kCardTop, sw * (1 - 2 * kCardSide),
                            sh * (1 - kCardTop - kCardBottom)};
    const float scale = std::min(card.width / kReferenceWidth, card.height / kReferenceHeight);
    return {scale, card.x + (card.width - kReferenceWidth * scale) / 2,
            card.y + (card.height - kReferenceHeight * scale) / 2};
}

engine::Rect vostrel_engine::buttonRect(const engine::Gui& gui, float x, float y,
                                        const std::string& face) const {
    const Frame f = frameOf(gui);
    engine::Vec2 n = gui.textureSize(face);
    return {f.x + x * f.scale, f.y + y * f.scale, (_size * n.x / 100 + n.x) * f.scale,
            (_size * n.y / 100 + n.y) * f.scale};
}

bool vostrel_engine::promptButton(engine::Gui& gui, float x, float y, const std::string& face,
                                  bool cancel) {
    engine::Rect r = buttonRect(gui, x, y, face);
    gui.drawTexture(r, face);
    return gui.button(r, "", "", cancel);
}

void vostrel_engine::openStorePage(const char* setting) {
    auto* config = engine().service<engine::Configuration>();
    browser::open(engine(), config ? config->get(setting) : "", setting);
}

void vostrel_engine::prompt_cp(engine::Gui& gui) {
    const float sw = float(gui.screenWidth()), sh = float(gui.screenHeight());
    gui.skin = ads_skin;
    gui.drawTexture({0, 0, sw, sh}, game_bg);
    gui.color.a = kBackdropAlpha;
    gui.drawTexture({0, 0, sw, sh}, txt_bg);
    gui.color.a = 1;
    engine::Vec2 title = gui.textureSize(txt_exit_text);
    const Frame f = frameOf(gui);
    gui.drawTexture({f.x + 180 * f.scale, f.y + 20 * f.scale, title.x * f.scale, title.y * f.scale},
                    txt_exit_text);
    if (promptButton(gui, 5, 255, txt_exit)) {
        is_show_prompt = false;
        is_active_menu = true;
        engine::HostBridge(engine()).exit_Activity();
    }
    if (promptButton(gui, 300, 260, _txt_rateus)) openStorePage("url.appStorePage");
    // The back key is the Back button's.
    if (promptButton(gui, 640, 260, txt_back, true)) {
        is_show_prompt = false;
        is_active_menu = true;
    }
    if (promptButton(gui, 290, 360, games)) openStorePage("url.developerPage");
    gui.skin.clear();
}
