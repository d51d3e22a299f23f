#include "platform/sdl/audio_output.h"

#include <cstring>
#include <exception>

#include "platform/core/log.h"

namespace engine::sdl {

namespace {
// Said once by the output that could not open (the game opens one for its whole run).
void saySilent(const char* why) {
    log::warn("audio: no sound device (", why, "); the game runs silent");
}
}  // namespace

AudioOutput::AudioOutput(Source source, AudioOptions o) : source_(std::move(source)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        saySilent(SDL_GetError());
        return;
    }
    ownsAudio_ = true;
    SDL_AudioSpec want{}, have{};
    want.freq = o.rate;
    want.format = AUDIO_F32SYS;
    want.channels = Uint8(o.channels);
    want.samples = Uint16(o.bufferFrames);
    want.callback = &AudioOutput::callback;
    want.userdata = this;
    // The device may give mono (or more channels); the mixer is told what it got.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (device_ == 0) {
        saySilent(SDL_GetError());
        return;
    }
    rate_ = have.freq;
    channels_ = have.channels;
    log::info("audio: ", SDL_GetCurrentAudioDriver(), ", ", rate_, " Hz, ", channels_,
              " channel(s)");
    SDL_PauseAudioDevice(device_, 0);
}

AudioOutput::~AudioOutput() {
    if (device_) SDL_CloseAudioDevice(device_);
    if (ownsAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioOutput::setSource(Source source) {
    std::lock_guard g(lock_);
    source_ = std::move(source);
}

void AudioOutput::setPaused(bool paused) {
    if (device_) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

void AudioOutput::callback(void* userdata, Uint8* stream, int bytes) {
    auto* self = static_cast<AudioOutput*>(userdata);
    std::memset(stream, 0, size_t(bytes));
    std::lock_guard g(self->lock_);
    if (!self->source_ || self->channels_ <= 0) return;
    int frames = bytes / int(sizeof(float)) / self->channels_;
    try {
        self->source_(reinterpret_cast<float*>(stream), frames, self->channels_);
    } catch (const std::exception& e) {
        // Nothing may escape into SDL's thread; a broken mixer is silence.
        std::memset(stream, 0, size_t(bytes));
        if (!self->saidFailure_.exchange(true)) log::error("audio: the mixer failed: ", e.what());
    }
}

}  // namespace engine::sdl
