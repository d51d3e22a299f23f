/*
 * Evaluates keyframed curves at a clip time and writes the results to objects. apply() goes
 * through the curves in order, finds each target, samples the curve with vectorAt() or nameAt(),
 * and sets the transform or sprite property its channel names. Both samplers find their key
 * through keyAt(), which needs keys sorted by time.
 */
#include "platform/anim/animation_clip.h"

#include <algorithm>
#include <cmath>

#include "platform/core/object.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/widgets.h"

namespace engine {
namespace {

// Index of the last key at or before t (0 when t is before every key).
template <class Key>
size_t keyAt(const std::vector<Key>& keys, float t) {
    // upper_bound gives the first key later than t, so the wanted key is one before it. With keys
    // at 0, 0.6 and 1.2 and t = 0.6 it gives index 2, and the result is 1.
    auto it = std::upper_bound(keys.begin(), keys.end(), t,
                               [](float v, const Key& k) { return v < k.time; });
    return it == keys.begin() ? 0 : size_t(it - keys.begin()) - 1;
}

// The same, trying the key found last time first.
template <class Key>
size_t keyAt(const std::vector<Key>& keys, float t, size_t& last) {
    const size_t k = last;
    // The remembered index is only a hint: components playing the same clip share it, and time
    // jumps back on a loop. It is used only if t lies between that key and the next, otherwise the
    // search runs and replaces it.
    if (k < keys.size() && keys[k].time <= t && (k + 1 == keys.size() || t < keys[k + 1].time))
        return k;
    return last = keyAt(keys, t);
}

// Axes whose bit is clear keep their current value.
Vec3 merge(Vec3 current, Vec3 value, uint8_t axes) {
    if (axes & 0b001) current.x = value.x;
    if (axes & 0b010) current.y = value.y;
    if (axes & 0b100) current.z = value.z;
    return current;
}

}  // namespace

Vec3 Curve::vectorAt(float t) const {
    if (keys.empty()) return {};
    size_t i = keyAt(keys, t, lastKey);
    const VectorKey& a = keys[i];
    // The last test covers a t before the first key, where interpolating would give a negative u
    // and overshoot backwards.
    if (stepped() || i + 1 == keys.size() || t <= a.time) return a.value;
    const VectorKey& b = keys[i + 1];
    // Strictly increasing key times keep the divisor above zero. From -3 at time 0 to 3 at 0.6, t
    // = 0.15 gives u = 0.25 and the value -1.5.
    float u = (t - a.time) / (b.time - a.time);
    return a.value + (b.value - a.value) * u;
}

const std::string& Curve::nameAt(float t) const {
    // Static, so that the returned reference stays valid when the curve has no names.
    static const std::string none;
    return names.empty() ? none : names[keyAt(names, t, lastKey)].value;
}

float AnimationClip::clipTime(double playTime) const {
    if (playTime <= 0) return 0;
    if (!loop) return float(std::min<double>(playTime, length));
    // A play time of exactly one length wraps to 0, so a looping clip shows its first pose there.
    return float(std::fmod(playTime, double(length)));
}

std::vector<GameObject*> AnimationClip::targetsOf(GameObject& root) const {
    std::vector<GameObject*> out;
    // Missing children stay in the list as null, because apply() matches targets to curves by
    // index.
    for (const Curve& c : curves)
        out.push_back(c.path.empty() ? &root : root.child(c.path));
    return out;
}

void AnimationClip::apply(GameObject& root, float t, std::vector<std::string>* missing,
                          const std::vector<GameObject*>* targets) const {
    auto miss = [&](const Curve& c) {
        // "." stands for the animated object itself, whose path is empty.
        if (missing) missing->push_back(c.path.empty() ? "." : c.path);
    };
    for (size_t i = 0; i < curves.size(); ++i) {
        const Curve& c = curves[i];
        // A given list must have one entry per curve, in curve order.
        GameObject* target = targets ? (*targets)[i] : c.path.empty() ? &root : root.child(c.path);
        if (!target) {
            miss(c);
            continue;
        }
        Transform& tr = target->transform();
        switch (c.channel) {
            case Channel::Position:
                tr.setLocalPosition(merge(tr.localPosition(), c.vectorAt(t), c.axes));
                break;
            case Channel::Rotation:
                // Only a partial curve reads the current angles back; a whole one keeps its
                // own (a spin past 360 degrees stays smooth).
                tr.setLocalEulerAngles(c.axes == Curve::kAllAxes
                                           ? c.vectorAt(t)
                                           : merge(tr.localEulerAngles(), c.vectorAt(t), c.axes));
                break;
            case Channel::Scale:
                tr.setLocalScale(merge(tr.localScale(), c.vectorAt(t), c.axes));
                break;
            case Channel::Texture:
            case Channel::TextureOffset: {
                auto* sprite = target->get<SpriteRenderer>();
                if (!sprite) {
                    // The object exists but lacks the renderer this channel writes to, which is
                    // reported the same way as a missing child.
                    miss(c);
                } else if (c.channel == Channel::Texture) {
                    sprite->material.texture = c.nameAt(t);
                } else {
                    Vec3 v = c.vectorAt(t);
                    sprite->material.offset = {v.x, v.y};
                }
                break;
            }
            case Channel::SpriteName: {
                auto* sprite = target->get<UISprite>();
                if (sprite)
                    sprite->spriteName = c.nameAt(t);
                else
                    miss(c);
                break;
            }
        }
    }
}

}  // namespace engine
