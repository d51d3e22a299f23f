// The runner: jumping, landing, falling, the camera, movement and swipes.

#include "runner/RunnerCore.h"

#include "platform/core/engine.h"
#include "platform/physics/character_controller.h"
#include "runner/runner_detail.h"
#include "state/SoundHandler.h"

namespace runner {
using namespace detail;

// --- Motion -----------------------------------------------------------------------------------

void RunnerCore::jumpRule() {
    if (gamestate != PLAY) return;
    // The first jump needs ground, so running off an edge allows none. The second works in the air
    // and replaces the vertical speed instead of adding to it; a third is ignored until
    // landingRule() restores RUNNING.
    if (playerState == RUNNING && character->isGrounded()) {
        playerState = LOWER_JUMP;
        moveDirection.y = kFirstJump;
        state::SoundHandler::isJump = true;
    } else if (playerState == LOWER_JUMP) {
        playerState = HIGHER_JUMP;
        moveDirection.y = kSecondJump;
        state::SoundHandler::isJump = true;
    }
}

void RunnerCore::landingRule(bool jumpKeyStep) {
    if (!character->isGrounded() || gamestate != PLAY) return;
    // A grounded character may rest at exactly groundedFloor. At -1 it passes a landingBelow of 0,
    // but a landingBelow of -1 needs landingInclusive. The swipe step always tests for below 0.
    bool down = jumpKeyStep && def_.landingInclusive
                    ? moveDirection.y <= def_.landingBelow
                    : moveDirection.y < (jumpKeyStep ? def_.landingBelow : 0);
    if (down) playerState = RUNNING;
}

bool RunnerCore::belowFallLine(bool jumpKeyStep) const {
    float y = transform().localPosition().y;
    return jumpKeyStep && def_.fallAtLine ? y <= kFallLine : y < kFallLine;
}

void RunnerCore::runningFrameStep() {
    if (playerState != RUNNING || currentTime < runningFrateRate) return;
    // Moving the deadline makes a second call in the same frame do nothing, so the key and touch
    // steps can both call this.
    runningFrateRate = currentTime + runningFrateRate_Gap;
    // Steps through eight columns, 0.875 down to 0, then starts over.
    character_offset_x = character_offset_x < 0.1f ? 0.875f : character_offset_x - 0.125f;
    setSheet({character_offset_x, starPower ? kStarRow.y : kRunFrameRow.y});
}

void RunnerCore::managePlayerState() {
    // Jumping comes before landing, so a landing found here allows a key jump only from the next
    // frame.
    if (engine().input().buttonDown("Jump")) jumpRule();
    landingRule(true);
    if (belowFallLine(true) && gamestate == PLAY) fallDeath();
    runningFrameStep();
}

void RunnerCore::manageCamera() {
    CollisionFlags f = character->collisionFlags();
    float dt = engine().deltaTime();
    // Any side contact in the last move holds the camera and background still.
    if ((exactly(f, CollisionFlags::Below) || exactly(f, CollisionFlags::None)) &&
        gamestate == PLAY && pos_home - pos_camera > def_.cameraStop) {
        camera_->transform().translate(moveDirection_Cam * dt);
        if (obj_back) obj_back->transform().translate(moveDirection_Back * dt);
    }
    // Clamps only the stored value: with a lead of 5, a character at 20 and a camera at 27,
    // pos_camera becomes 25.
    if (def_.cameraLead && pos_camera - pos_character > *def_.cameraLead)
        pos_camera = pos_character + *def_.cameraLead;
    afterCamera();
}

void RunnerCore::manageCharaterMoveandJump() {
    float dt = engine().deltaTime();
    if (gamestate == PLAY) {
        character->move(moveDirection * dt);
        moveDirection.y += -kGravity * dt;
    }
    // Otherwise gravity would build up while standing, and stepping off an edge would start with a
    // fast drop.
    if (character->isGrounded() && moveDirection.y < def_.groundedFloor)
        moveDirection.y = def_.groundedFloor;
}

void RunnerCore::manageTouch() {
    auto& in = engine().input();
    if (in.touchCount() > 0) {
        const engine::Touch& t = in.touch(0);
        if (t.phase == engine::TouchPhase::Began) InitialPosition = t.position;
        if (t.phase == engine::TouchPhase::Ended) {
            FinalPosition = t.position;
            DifferencePosition = FinalPosition - InitialPosition;
            // Only upward travel of the first touch counts; sideways movement is ignored.
            if (DifferencePosition.y > kSwipe && gamestate == PLAY) jumpRule();
            landingRule(false);
            if (belowFallLine(false) && gamestate == PLAY) fallDeath();
        }
    }
    runningFrameStep();
}

}  // namespace runner
