/*
 * Plays two looping picture sequences by changing a sprite's name on a timer. Both components hand
 * their own clock, due time and frame counter to step, which keeps no state itself; start supplies
 * the picture and the frame names.
 */
#include "runner/playerAnimation.h"

#include "platform/core/engine.h"
#include "platform/ui/widgets.h"

namespace {
// One step of a page's picture: the next frame is due `period` after the last change.
void step(engine::Component& self, engine::GameObject* picture,
          const std::vector<std::string>& frames, float& currentTime, float& changeTime,
          int& counter, float period) {
    currentTime += self.engine().deltaTime();
    // The clock runs on even when there is nothing to draw.
    if (!(changeTime < currentTime) || frames.empty() || !picture) return;
    // Counted from now, not from the missed due time: a change at 0.13 makes the next due after
    // 0.23, so a slow frame skips no picture.
    changeTime = currentTime + period;
    if (auto* s = picture->get<engine::UISprite>()) s->spriteName = frames[size_t(counter)];
    // Wrapping here keeps the index above in range: with 8 frames, 7 is followed by 0.
    counter = counter + 1 >= int(frames.size()) ? 0 : counter + 1;
}
}  // namespace

void playerAnimation::start() {
    sprite_player = &requireObject("player");
    playerLevelCompletedAnimation = {"1", "3", "5", "7", "9", "11", "13", "15"};
}

void playerAnimation::onEnable() {
    currentTime = 0;
    spriteChangeTime = 0.1f;
}

void playerAnimation::update() {
    step(*this, sprite_player, playerLevelCompletedAnimation, currentTime, spriteChangeTime,
         counter1, 0.1f);
}

void playerAnimation2::start() {
    sprite_playe2 = &requireObject("player2");
    playerCryAnimation = {"zidev_cry_1", "zidev_cry_2", "zidev_cry_3", "zidev_cry_4"};
}

void playerAnimation2::onEnable() {
    currentTime = 0;
    spriteChangeTime = 0.3f;
}

void playerAnimation2::update() {
    step(*this, sprite_playe2, playerCryAnimation, currentTime, spriteChangeTime, counter2, 0.3f);
}
