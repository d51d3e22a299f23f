#include "app/run_sim.h"

#include "platform/physics/slide_move.h"

namespace app {
using engine::Box2;
using engine::CollisionFlags;

namespace {
constexpr float kFirstJump = 12, kSecondJump = 8, kGravity = 30, kGroundedFloor = -1,
                kFallLine = -13;
constexpr float kRoofPush = 5;
constexpr int RUNNING = 1, LOWER_JUMP = 2, HIGHER_JUMP = 3;
// Pushing against a wall this many frames in a row, the run goes nowhere (a power-up or a
// beaten obstacle touched from the side lets go at once).
constexpr int kStuckFrames = 3;
}  // namespace

RunSim::RunSim(const SimWorld& world, const SimBody& start, const SimSettings& s)
    : world_(world),
      s_(s),
      body_(start),
      gone_(world.solids.size(), 0),
      taken_(world.coins.size(), 0) {}

void RunSim::jumpRule() {
    if (body_.playerState == RUNNING && body_.grounded()) {
        body_.playerState = LOWER_JUMP;
        body_.vy = kFirstJump;
    } else if (body_.playerState == LOWER_JUMP) {
        body_.playerState = HIGHER_JUMP;
        body_.vy = kSecondJump;
    }
}

void RunSim::landingRule() {
    if (body_.grounded() && body_.vy < 0) body_.playerState = RUNNING;
}

void RunSim::contact(uint32_t i, CollisionFlags before) {
    const SimSolid& s = world_.solids[i];
    const bool star = body_.starLeft > 0;
    const bool standing = engine::has(before, CollisionFlags::Below);
    const bool noneOrAbove = before == CollisionFlags::None || before == CollisionFlags::Above;
    auto beaten = [&] {
        gone_[i] = 1;
        ++defeated_;
    };
    switch (s.kind) {
        case SolidKind::Ground:
            break;
        case SolidKind::Tree:
            if (!standing || star)
                beaten();
            else
                end_ = SimEnd::Hit;
            break;
        case SolidKind::Cactus:
            if (noneOrAbove || star)
                beaten();
            else
                end_ = SimEnd::Hit;
            break;
        case SolidKind::Killer:
            if (star)
                beaten();
            else
                end_ = SimEnd::Hit;
            break;
        case SolidKind::Roof:
            if (before == CollisionFlags::Above) body_.vy -= kRoofPush;
            if (before == CollisionFlags::Below) body_.playerState = LOWER_JUMP;
            break;
        case SolidKind::LowerRoof:
            if (before == CollisionFlags::Above || before == CollisionFlags::None)
                body_.vy -= kRoofPush;
            break;
        case SolidKind::Home:
            end_ = SimEnd::Home;
            break;
        case SolidKind::Star:
            gone_[i] = 1;
            ++powerUps_;
            body_.starLeft = 8;
            break;
        case SolidKind::PowerUp:
            gone_[i] = 1;
            ++powerUps_;
            break;
    }
}

SimEnd RunSim::step(bool jumpKey, bool swipeJump) {
    if (end_ != SimEnd::Running) return end_;
    if (jumpKey) jumpRule();
    landingRule();
    if (body_.box.centre().y <= kFallLine) return end_ = SimEnd::Fell;

    live_.clear();
    liveIndex_.clear();
    const Box2 reach = body_.box.grown(2);
    for (uint32_t i = 0; i < world_.solids.size(); ++i)
        if (!gone_[i] && world_.solids[i].box.overlaps(reach)) {
            live_.push_back(world_.solids[i].box);
            liveIndex_.push_back(i);
        }
    engine::Vec2 delta{s_.runSpeed * s_.dt, body_.vy * s_.dt};
    engine::SlideResult r =
        engine::slideMove(body_.box, delta, {s_.skin, s_.stepOffset, body_.grounded()}, live_);
    const CollisionFlags before = body_.flags;
    for (const engine::SlideContact& c : r.contacts) {
        contact(liveIndex_[c.solid], before);
        if (end_ != SimEnd::Running) break;
    }
    for (uint32_t i = 0; i < world_.coins.size(); ++i)
        if (!taken_[i])
            for (const Box2& leg : r.swept())
                if (leg.overlaps(world_.coins[i])) {
                    taken_[i] = 1;
                    ++coins_;
                    break;
                }
    body_.box = body_.box.moved(r.moved);
    body_.flags = r.flags;
    if (end_ != SimEnd::Running) return end_;
    body_.vy -= kGravity * s_.dt;
    if (body_.grounded() && body_.vy < kGroundedFloor) body_.vy = kGroundedFloor;
    if (body_.starLeft > 0) body_.starLeft -= s_.dt;
    if (swipeJump) {
        jumpRule();
        landingRule();
    }
    pushing_ = engine::has(r.flags, CollisionFlags::Sides) ? pushing_ + 1 : 0;
    if (pushing_ >= kStuckFrames) end_ = SimEnd::Stuck;
    return end_;
}

}  // namespace app
