#pragma once
// The pictures of the ad prompts and the reward button. Internal to the art module.

#include "platform/sdl/art.h"

namespace engine::sdl {

// A round orange face with a film screen and a play mark: "watch a video".
void paintVideoIcon(Canvas& c, const ArtArgs& a);
// The congratulation card's ribbon of rays behind the reward.
void paintRewardRays(Canvas& c, const ArtArgs& a);

}  // namespace engine::sdl
