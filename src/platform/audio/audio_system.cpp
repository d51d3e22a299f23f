/*
 * Connects the sources, the mixer and a backend. attachAudio() sets up the library, the mixer and
 * the system in that order and hooks frame() in after the update. frame() hands the sources'
 * volumes and loop flags to the mixer before the backend's turn, so the null backend moves the
 * voices on with current loop flags.
 */
#include "platform/audio/audio_system.h"

#include <algorithm>

#include "platform/audio/audio_source.h"
#include "platform/core/registry.h"

namespace engine {

AudioSystem::AudioSystem(Engine& engine, std::shared_ptr<Mixer> mixer,
                         std::unique_ptr<AudioBackend> backend)
    : engine_(engine),
      mixer_(std::move(mixer)),
      backend_(backend ? std::move(backend) : std::make_unique<NullAudioBackend>()) {
    backend_->open(*mixer_);
    // Sources enabled before audio was attached found no system to join, so they are collected
    // here.
    std::vector<AudioSource*> found;
    for (auto& o : engine_.objects())
        if (o->activeInHierarchy()) o->getAll(found);
    for (auto* s : found)
        if (s->enabled()) add(s);
}

AudioSystem::~AudioSystem() {
    // The device must stop pulling before the mixer can go.
    backend_->close();
}

void AudioSystem::add(AudioSource* s) {
    // The constructor's search and onEnable() can both bring the same source; it is listed once.
    if (std::find(sources_.begin(), sources_.end(), s) == sources_.end()) sources_.push_back(s);
}

void AudioSystem::remove(AudioSource* s) {
    std::erase(sources_, s);
}

void AudioSystem::frame() {
    // Owner 0 means that the source has not started a voice yet.
    for (AudioSource* s : sources_)
        if (s->owner()) mixer_->setOwner(s->owner(), s->effectiveVolume(), s->loop);
    backend_->frame(*mixer_, engine_.time().unscaledDeltaTime);
}

void attachAudio(Engine& engine, std::unique_ptr<AudioBackend> backend) {
    if (engine.service<AudioSystem>()) return;
    // The library now, at start-up, not at the first scene that names a clip; its samples
    // only where a device plays them.
    AudioClips& clips = AudioClips::of(engine);
    auto mixer = std::make_shared<Mixer>();
    engine.provide<Mixer>(mixer);
    auto sys = std::make_shared<AudioSystem>(engine, mixer, std::move(backend));
    if (sys->backend().wantsSamples()) clips.prepare();
    engine.provide<AudioSystem>(sys);
    AudioSystem* raw = sys.get();
    engine.addHook(Phase::AfterUpdate, [raw] { raw->frame(); });
}

void registerAudioComponents() {
    Registry::instance().add<AudioSource>("AudioSource");
}

}  // namespace engine
