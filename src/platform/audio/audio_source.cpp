/*
 * Turns a scene object's sound settings into voices in the mixer. play() and playOneShot() both go
 * through startVoice(), which gets an owner id from the mixer on first use and tags each voice
 * with it, so stop(), onDisable() and isPlaying() reach all voices of the source at once. voice_
 * holds only the latest voice of the source's own clip; an id of 0 means none.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>

#include "platform/audio/audio_system.h"
#include "platform/core/config.h"
#include "platform/core/engine.h"

namespace engine {
namespace {
std::string known(const AudioClips& clips) {
    std::string all;
    for (auto& n : clips.names())
        all += (all.empty() ? "" : ", ") + n;
    return all;
}
}  // namespace

void AudioSource::configure(Config& c) {
    if (c.field("clip", clipName_) && !clipName_.empty()) {
        AudioClips& clips = AudioClips::of(engine());
        clip_ = clips.find(clipName_);
        if (!clip_)
            c.fail("clip", "unknown sound \"" + clipName_ + "\" (one of: " + known(clips) + ")");
    }
    c.field("loop", loop);
    if (c.field("volume", volume) && (volume < 0 || volume > 1))
        c.fail("volume", "must be within 0 and 1");
    c.field("playOnAwake", playOnAwake);
    c.field("mute", mute);
}

AudioSystem* AudioSource::system() {
    auto* sys = engine().service<AudioSystem>();
    if (!sys) report("no-audio", "audio is not attached; nothing plays");
    return sys;
}

// Logs each key once per source, so a call repeated every frame does not flood the log. Clip keys
// carry the name, so a second unknown name is still logged.
void AudioSource::report(const std::string& key, const std::string& message) {
    if (reported_.insert(key).second)
        log::warn("AudioSource on '", gameObject().path(), "': ", message);
}

void AudioSource::onEnable() {
    if (auto* sys = engine().service<AudioSystem>()) sys->add(this);
    if (playOnAwake && clip_) play();
}

void AudioSource::onDisable() {
    if (auto* sys = engine().service<AudioSystem>()) {
        sys->remove(this);
        // Ends the one-shots as well; owner_ is kept, and the next play uses it again.
        if (owner_) sys->mixer().stopOwner(owner_);
    }
    voice_ = 0;
}

void AudioSource::setClip(std::string_view name) {
    if (name == clipName_) return;
    std::shared_ptr<const AudioClip> next;
    if (!name.empty()) {
        next = AudioClips::of(engine()).find(name);
        if (!next) report("clip:" + std::string(name), "no sound \"" + std::string(name) + "\"");
    }
    // Only the clip's own voice stops here; one-shots play on.
    if (voice_)
        if (auto* sys = engine().service<AudioSystem>()) sys->mixer().stop(voice_);
    voice_ = 0;
    // An unknown name is stored as empty, so asking for it again repeats the lookup instead of
    // returning early at the top.
    clipName_ = next ? std::string(name) : std::string();
    clip_ = std::move(next);
}

float AudioSource::effectiveVolume() const {
    return mute ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

void AudioSource::startVoice(const std::shared_ptr<const AudioClip>& clip, float scale, bool main) {
    AudioSystem* sys = system();
    if (!sys) return;
    if (!isActiveAndEnabled()) {
        report("disabled", "cannot play \"" + clip->name + "\" while disabled or inactive");
        return;
    }
    Mixer& mixer = sys->mixer();
    if (!owner_) owner_ = mixer.newOwner();
    // A repeated play() restarts the clip instead of layering it. If the old voice has already
    // ended, the mixer finds nothing to remove.
    if (main && voice_) mixer.stop(voice_);
    Mixer::VoiceId id = mixer.start({.clip = clip,
                                     .owner = owner_,
                                     .volume = effectiveVolume(),
                                     .scale = scale,
                                     .loop = main && loop,
                                     .main = main});
    if (main) voice_ = id;
    // A muted source starts its voice too and is recorded at volume 0, so unmuting lets the sound
    // be heard from wherever it has got to.
    engine().diagnostics().sound(engine().frame(), clip->name, effectiveVolume() * scale);
}

void AudioSource::play() {
    if (!clip_) {
        report("no-clip", "play() without a clip");
        return;
    }
    startVoice(clip_, 1, true);
}

void AudioSource::stop() {
    if (owner_)
        if (auto* sys = engine().service<AudioSystem>()) sys->mixer().stopOwner(owner_);
    voice_ = 0;
}

void AudioSource::playOneShot(std::string_view name, float volumeScale) {
    auto clip = AudioClips::of(engine()).find(name);
    if (!clip) {
        report("clip:" + std::string(name), "no sound \"" + std::string(name) + "\" to play");
        return;
    }
    // A negative scale counts as 0, but there is no upper limit: volume 0.5 with scale 2 gives a
    // gain of 1.
    startVoice(clip, std::max(0.0f, volumeScale), false);
}

bool AudioSource::isPlaying() const {
    if (!owner_) return false;
    auto* sys = engine().service<AudioSystem>();
    return sys && sys->mixer().ownerPlaying(owner_);
}

}  // namespace engine
