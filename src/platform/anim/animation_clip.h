#pragma once
// An animation clip: keyframed curves of local position, rotation (Euler degrees), scale and
// sprite, each on the animated object or on a child of it by path ("visual/leaf"). Numbers
// interpolate linearly between keys; sprite keys step, so a frame holds until the next key.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace engine {

class GameObject;

enum class Channel {
    Position,       // local position
    Rotation,       // local Euler angles in degrees
    Scale,          // local scale
    Texture,        // a SpriteRenderer's texture name
    TextureOffset,  // a SpriteRenderer's texture offset (the frame of a sprite sheet)
    SpriteName,     // a UISprite's sprite name
};

struct VectorKey {
    float time = 0;
    Vec3 value{};  // a texture offset uses x and y
};

struct NameKey {
    float time = 0;
    std::string value;
};

struct Curve {
    static constexpr uint8_t kAllAxes = 0b111;

    std::string path;  // below the animated object; empty for the object itself
    Channel channel = Channel::Position;
    // The axes a vector curve drives (bit 0 x, 1 y, 2 z): "position.y" leaves x and z to the
    // game, so a clip can bob an object whose x the game places.
    uint8_t axes = kAllAxes;
    std::vector<VectorKey> keys;  // the vector channels
    std::vector<NameKey> names;   // Texture and SpriteName

    bool stepped() const { return channel == Channel::TextureOffset || !names.empty(); }
    // The value at clip time t; before the first key the first, after the last the last.
    Vec3 vectorAt(float t) const;
    const std::string& nameAt(float t) const;

    // The key the last look found: a clip plays on through its keys, so the next look mostly
    // lands on it again.
    mutable size_t lastKey = 0;
};

struct AnimationClip {
    std::string name;
    float length = 1;  // seconds
    bool loop = false;
    std::vector<Curve> curves;

    // Clip time for a play time: wraps when looping, holds at the end otherwise.
    float clipTime(double playTime) const;
    // Poses the targets below root at clip time t. A curve whose target object (or, for a sprite
    // curve, whose renderer) is missing is skipped and its path added to *missing. `targets`,
    // when given, holds each curve's target as targetsOf(root) finds them.
    void apply(GameObject& root, float t, std::vector<std::string>* missing = nullptr,
               const std::vector<GameObject*>* targets = nullptr) const;
    // Each curve's target below root, null where it is missing.
    std::vector<GameObject*> targetsOf(GameObject& root) const;
};

}  // namespace engine
