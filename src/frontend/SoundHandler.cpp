/*
 * Plays sounds from raised flags and keeps two audio sources in step with the settings: the
 * object's own source for music and the leaderboard click, the child "xyz" for event sounds. Each
 * update first sets the volumes, then serves the click flag, the once-per-scene music check and
 * last the event board. The flags are shared statics, so a request outlives the frame that raised
 * it until the board lowers it.
 */
#include "frontend/SoundHandler.h"

#include "frontend/vostrel_engine.h"
#include "platform/audio/audio_source.h"
#include "platform/core/config.h"
#include "platform/core/engine.h"
#include "platform/settings/settings.h"
#include "state/options.h"

namespace {
// The board in priority order: flag, clip field, volume scale.
struct Event {
    bool* flag;
    std::string SoundHandler::*clip;
    float volume;
};
// The order decides who goes first: if isJump and isCoin are raised together, the jump plays in
// this frame and the coin in the next.
const Event kBoard[] = {
    {&SoundHandler::isJump, &SoundHandler::Jump, 1},
    {&SoundHandler::isButtonClick, &SoundHandler::ButtonClick, 1},
    {&SoundHandler::isCatSound, &SoundHandler::CatSound, 0.5f},
    {&SoundHandler::isLevelCompleted, &SoundHandler::LevelCompleted, 1},
    {&SoundHandler::isExpandButton, &SoundHandler::ExpandButton, 1},
    {&SoundHandler::isHeartPower, &SoundHandler::HeartPower, 1},
    {&SoundHandler::isLevelButton, &SoundHandler::LevelButton, 1},
    {&SoundHandler::istapToRun, &SoundHandler::tapToRun, 1},
    {&SoundHandler::isCoin, &SoundHandler::Coin, 1},
    {&SoundHandler::istookPower, &SoundHandler::tookPower, 1},
    {&SoundHandler::isStarPower, &SoundHandler::StarPower, 0.3f},
    {&SoundHandler::isGun, &SoundHandler::Gun, 1},
    {&SoundHandler::isPlayerDeath, &SoundHandler::PlayerDeath, 1},
    {&SoundHandler::isObstacleDeath, &SoundHandler::ObstacleDeath, 1},
};
}  // namespace

void SoundHandler::configure(engine::Config& c) {
    using Field = std::string SoundHandler::*;
    for (Field f : {&SoundHandler::Bg, &SoundHandler::ButtonClip, &SoundHandler::ButtonClick,
                    &SoundHandler::ExpandButton, &SoundHandler::HeartPower, &SoundHandler::tapToRun,
                    &SoundHandler::Coin, &SoundHandler::StarPower, &SoundHandler::LevelButton,
                    &SoundHandler::tookPower, &SoundHandler::Gun, &SoundHandler::Jump,
                    &SoundHandler::PlayerDeath, &SoundHandler::ObstacleDeath,
                    &SoundHandler::LevelCompleted, &SoundHandler::CatSound}) {
        // The key is the field's present value, so this works only while the field still holds its
        // default.
        std::string& field = this->*f;
        c.field(field, field);  // keyed by the field's default, which is its name
    }
}

// Stricter than the test in followOptions: a missing key counts as off here, which is why start
// writes a 1 when there is none.
bool SoundHandler::soundOn() const {
    auto& prefs = engine().require<engine::Settings>();
    return prefs.hasKey("muzic") && prefs.getInt("muzic") == 1;
}

void SoundHandler::start() {
    engine::GameObject* xyz = gameObject().child("xyz");
    if (!xyz)
        throw engine::SceneError("SoundHandler on '" + gameObject().path() + "': no child \"xyz\"");
    event_Source = &requireComponent<engine::AudioSource>(*xyz);
    music_ = &requireComponent<engine::AudioSource>(gameObject());
    auto& prefs = engine().require<engine::Settings>();
    if (prefs.hasKey("muzic"))
        muzic = prefs.getInt("muzic");
    else
        prefs.setInt("muzic", 1);
    // The scene volumes must be saved before the music is muted below; a saved 0 would keep it
    // silent after the switch goes back on.
    musicVolume_ = music_->volume;
    effectsVolume_ = event_Source->volume;
    if (muzic == 0) music_->volume = 0;
}

void SoundHandler::followOptions() {
    auto& prefs = engine().require<engine::Settings>();
    // The music follows the sound switch at once, also back on; the volumes are the options'.
    const bool on = !prefs.hasKey("muzic") || prefs.getInt("muzic") != 0;
    // Scales from the saved scene volume, not the current one, which would shrink further each
    // frame. A scene volume of 0.5 with the option at 80 gives 0.4.
    music_->volume = on ? musicVolume_ * float(options::read(prefs, options::kMusic)) / 100 : 0;
    event_Source->volume = effectsVolume_ * float(options::read(prefs, options::kEffects)) / 100;
    // Sound switched on in the menu starts its music there and then.
    if (on && engine().activeScene() == "HomeScreen") checkedOnceAfterLoad();
}

void SoundHandler::SoundControl() {
    if (soundOn()) music_->playOneShot(ButtonClip, 1);
}

void SoundHandler::checkedOnceAfterLoad() {
    if (engine().activeScene() != "HomeScreen") return;
    // The clip name test makes this cheap to call every frame: once Bg is set, the music is not
    // restarted.
    if (music_->clipName() != Bg && vostrel_engine::_CheckSound == 1) {
        music_->setClip(Bg);
        music_->loop = true;
        music_->play();
    }
}

void SoundHandler::update() {
    followOptions();
    // This flag is lowered even with sound off, so the click is dropped, not kept waiting like the
    // board's events.
    if (is_sound2) {
        is_sound2 = false;
        SoundControl();
    }
    if (!SoundChange) {
        SoundChange = true;
        checkedOnceAfterLoad();
    }
    for (const Event& e : kBoard) {
        if (!*e.flag) continue;
        // With sound off the request waits in its flag.
        if (soundOn()) {
            *e.flag = false;
            event_Source->playOneShot(this->*e.clip, e.volume);
        }
        // Stops at the first raised flag whether or not it played, so a waiting request also holds
        // back those below it.
        break;
    }
}
