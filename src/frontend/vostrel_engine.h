#pragma once
// The boot controller. It lives on a persistent object of the boot scene for the whole
// process: it registers the app with the host, hides the host's splash view, asks once for the
// privacy consent before the main menu, signs the player in, keeps its audio source in step
// with the sound setting and draws the exit / cross-promotion prompt when the menu asks.
// Its statics carry the app id, the sound state and the exit prompt's state across scenes.

#include <functional>
#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/registry.h"

namespace engine {
class AudioSource;
struct Rect;
}  // namespace engine

class vostrel_engine : public engine::Behaviour {
  public:
    static constexpr float kReferenceWidth = 800, kReferenceHeight = 480;
    // The card of the prompt's backdrop (prompt_game_bg) within the screen, as shares of it.
    static constexpr float kCardSide = 0.045f, kCardTop = 0.07f, kCardBottom = 0.085f;
    static constexpr double kSplashSeconds = 0.5;

    bool is_login = false;
    // False for the copy a menu scene carries for a game started there: no consent, no splash,
    // no sign-in, and it goes again when the boot's controller is alive.
    bool boot = true;
    engine::GameObject* PrivacyPolicy_Prompt = nullptr;  // the boot scene's consent panel
    // Textures of the exit prompt, by name (scene data).
    std::string txt_bg = "prompt_bg";
    std::string txt_back = "prompt_back";
    std::string txt_exit = "prompt_exit";
    std::string _txt_rateus = "prompt_rateus";
    std::string txt_exit_text = "prompt_exit_text";
    std::string more_games = "prompt_more_games";
    std::string download_games = "prompt_download_games";
    std::string games;
    std::string game_bg = "prompt_game_bg";
    float _size = 15;  // percent the prompt's buttons are drawn larger than their faces
    int temp = 0;      // frame counter of the games button's face swap

    static std::string AppID;
    static int _CheckSound;       // 1 sound on, 0 off
    static bool is_show_prompt;   // the exit / cross-promotion prompt is up
    static bool is_active_menu;   // the prompt was closed; the main panel must return
    static std::string ads_skin;  // the immediate-mode GUI skin of the prompt

    void configure(engine::Config& c) override;
    void awake() override;
    void start() override;
    void update() override;
    void onGUI(engine::Gui& gui) override;
    void onSceneLoaded(const std::string& scene) override;

    void Privacy_Accept_Btn();
    void SwipeTexture();
    void prompt_cp(engine::Gui& gui);
    engine::Routine hide_spalsh();

    static const engine::HandlerTable<vostrel_engine> handlers;

  private:
    // Where the reference frame lies on this screen: its scale and its top-left corner.
    struct Frame {
        float scale, x, y;
    };
    static Frame frameOf(const engine::Gui& gui);
    // A prompt button's rect on this screen: its face's size, _size percent larger.
    engine::Rect buttonRect(const engine::Gui& gui, float x, float y,
                            const std::string& face) const;
    bool promptButton(engine::Gui& gui, float x, float y, const std::string& face,
                      bool cancel = false);
    void openStorePage(const char* setting);
    void showPrompt(bool shown);
    void hostStep(std::string_view callback, const std::function<void()>& step);

    // The consent panel goes with the boot scene while this object stays: every later use goes
    // through a reference that turns null then.
    engine::ObjectRef prompt_;
    bool spare_ = false;  // another controller was alive first
    engine::AudioSource* audio_ = nullptr;
};
