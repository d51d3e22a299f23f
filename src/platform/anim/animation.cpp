/*
 * Holds one playback state per clip and poses the object from the one that is playing. play() and
 * stop() only change flags and times; the pose changes in advance(), which the animation system
 * calls for the components that onEnable() registered. Problems found while playing are logged
 * once per component through reportOnce().
 */
#include "platform/anim/animation.h"

#include <cmath>

#include "platform/anim/animation_system.h"
#include "platform/anim/clip_library.h"
#include "platform/core/config.h"
#include "platform/core/engine.h"

namespace engine {

void Animation::configure(Config& c) {
    std::vector<std::string> names;
    c.field("clips", names);
    for (auto& n : names) {
        // Checked here because addClip() silently skips a name it already has.
        if (hasClip(n)) c.fail("clips", "\"" + n + "\" is listed twice");
        try {
            addClip(n);
        } catch (const SceneError& e) {
            c.fail("clips", e.what());
        }
    }
    // Read after the clips, since the name is checked against the states they created.
    if (c.field("playAutomatically", playAutomatically) && !playAutomatically.empty() &&
        !hasClip(playAutomatically))
        c.fail("playAutomatically", "\"" + playAutomatically + "\" is not one of its clips");
}

void Animation::onEnable() {
    if (auto* sys = engine().service<AnimationSystem>()) sys->add(this);
    // Disabling leaves the states as they are, so if this clip was still playing, play() returns
    // early and it resumes at its old time. One that had ended starts again from 0.
    if (!playAutomatically.empty()) play(playAutomatically);
}

void Animation::onDisable() {
    if (auto* sys = engine().service<AnimationSystem>()) sys->remove(this);
}

void Animation::addClip(std::string_view name) {
    if (hasClip(name)) return;
    states_.push_back({ClipLibrary::of(gameObject().engine()).get(name)});
}

std::vector<std::string> Animation::clipNames() const {
    std::vector<std::string> out;
    for (auto& s : states_)
        out.push_back(s.clip->name);
    return out;
}

Animation::State* Animation::find(std::string_view name) {
    for (auto& s : states_)
        if (s.clip->name == name) return &s;
    return nullptr;
}

const Animation::State* Animation::find(std::string_view name) const {
    return const_cast<Animation*>(this)->find(name);
}

void Animation::reportOnce(const std::string& key, const std::string& message) {
    // insert() reports true only for a key not seen before, so a problem that recurs every frame
    // gives one line.
    if (reported_.insert(key).second)
        log::warn("Animation on '", gameObject().path(), "': ", message);
}

void Animation::play(std::string_view name) {
    State* s = find(name);
    if (!s) {
        std::string all;
        for (auto& n : clipNames())
            all += (all.empty() ? "" : ", ") + n;
        reportOnce("play:" + std::string(name),
                   "no clip \"" + std::string(name) +
                       "\" to play (its clips: " + (all.empty() ? "none" : all) + ")");
        return;
    }
    if (s->playing) return;
    for (auto& other : states_)
        if (&other != s) other.rewind();
    s->playing = true;
    // Makes the next advance() show time 0 instead of first adding a frame. With steps of 0.02 the
    // clip is posed at 0, then 0.02, then 0.04.
    s->fresh = true;
    s->time = 0;
}

void Animation::stop(std::string_view name) {
    if (State* s = find(name)) s->rewind();
}

void Animation::stop() {
    for (auto& s : states_)
        s.rewind();
}

bool Animation::isPlaying(std::string_view name) const {
    const State* s = find(name);
    return s && s->playing;
}

bool Animation::isPlaying() const {
    for (auto& s : states_)
        if (s.playing) return true;
    return false;
}

std::vector<std::string> Animation::playingClips() const {
    std::vector<std::string> out;
    for (auto& s : states_)
        if (s.playing) out.push_back(s.clip->name);
    return out;
}

double Animation::time(std::string_view name) const {
    const State* s = find(name);
    return s ? s->time : 0;
}

void Animation::advance(float dt) {
    std::vector<std::string> missing;
    for (auto& s : states_) {
        if (!s.playing) continue;
        const AnimationClip& clip = *s.clip;
        if (s.fresh)
            s.fresh = false;
        else
            s.time += dt;
        // Decided before posing, but acted on after it. A once clip of length 1.2 at time 1.21 is
        // posed at 1.2, because clipTime() clamps, and only then rewound.
        bool ended = !clip.loop && s.time >= clip.length;
        if (clip.loop && s.time >= clip.length) s.time = std::fmod(s.time, double(clip.length));
        missing.clear();
        // The cached pointers hold only for the hierarchy version they were looked up in. The
        // initial all-ones version forces a lookup on the first pass.
        if (s.targetsAt != GameObject::hierarchyVersion()) {
            s.targets = clip.targetsOf(gameObject());
            s.targetsAt = GameObject::hierarchyVersion();
        }
        clip.apply(gameObject(), clip.clipTime(s.time), &missing, &s.targets);
        for (auto& path : missing)
            reportOnce("path:" + clip.name + ":" + path,
                       "clip \"" + clip.name + "\" animates \"" + path +
                           "\", which is missing (or has no sprite to change)");
        if (ended) s.rewind();
    }
}

}  // namespace engine
