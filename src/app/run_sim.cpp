/*
 * Steps a runner through a level of boxes at a fixed time step and tells how the run ends and what
 * it picked up. A step applies the jump and landing rules, moves the body with slideMove, hands
 * what it touched to the contact rules, collects coins along the swept path and then applies
 * gravity. Solids and coins are marked by index, so a world must not be added to or sorted once a
 * run has been made from it.
 */
#include "app/run_sim.h"

#include <algorithm>
#include <cstring>

#include "platform/physics/slide_move.h"

namespace app {
using engine::Box2;
using engine::CollisionFlags;
using runner::Outcome;
using runner::When;

namespace {
// Under this gravity a first jump rises about 12 * 12 / 60 = 2.4 units, a second 8 * 8 / 60, about
// 1.07.
constexpr float kFirstJump = 12, kSecondJump = 8, kGravity = 30, kRoofPush = 5, kStarSeconds = 8;
constexpr int RUNNING = 1, LOWER_JUMP = 2, HIGHER_JUMP = 3;
// Pushing against a wall this many frames in a row, the run goes nowhere (a power-up or a
// beaten obstacle touched from the side lets go at once).
constexpr int kStuckFrames = 3;
// What a solid is to the runner, found from its tag on its first contact.
constexpr int8_t kUnknown = -4, kGround = -3, kStar = -2, kPickup = -1;  // else a contact rule
}  // namespace

// An extent covers a solid at its own place and at every offset in moves: a box from x 10 to 12
// with an offset of +3 gets 10 to 15. Sorting the coins by left edge lets the scans stop at the
// first one too far right. Call it again after changing the solids.
void withExtents(SimWorld& w) {
    w.extents.clear();
    for (const SimSolid& s : w.solids) {
        Box2 e = s.box;
        for (engine::Vec2 m : s.moves)
            e = e.merged(s.box.moved(m));
        w.extents.push_back(e);
    }
    std::stable_sort(w.coins.begin(), w.coins.end(),
                     [](const Box2& a, const Box2& b) { return a.min.x < b.min.x; });
    w.coinsInOrder = true;
}

// The fields not set here, such as dt, skin and fallLine, keep their SimSettings defaults.
SimSettings SimSettings::of(const runner::WorldDef& w) {
    SimSettings s;
    s.runSpeed = w.runSpeed;
    s.groundedFloor = w.groundedFloor;
    s.landingBelow = w.landingBelow;
    s.landingInclusive = w.landingInclusive;
    s.fallAtLine = w.fallAtLine;
    s.roofPushOnNone = w.roofPushOnNone;
    s.secondStarExtends = w.secondStarExtends;
    s.contacts = w.contacts;
    return s;
}

RunSim::RunSim(const SimWorld& world, const SimBody& start, const SimSettings& s)
    : world_(world),
      s_(s),
      body_(start),
      marks_(world.solids.size(), Mark{0, kUnknown}),
      taken_(world.coins.size(), 0) {}

// The first jump needs ground; the second does not. A runner that has run off an edge is still
// RUNNING but not grounded, so the press does nothing. The speed is replaced, not added to:
// falling at -6, a second jump gives +8.
void RunSim::jumpRule() {
    if (body_.playerState == RUNNING && body_.grounded()) {
        body_.playerState = LOWER_JUMP;
        body_.vy = kFirstJump;
    } else if (body_.playerState == LOWER_JUMP) {
        body_.playerState = HIGHER_JUMP;
        body_.vy = kSecondJump;
    }
}

// Right after a jump the flags still say grounded, as they come from the last move. The speed test
// is what keeps the new jump from being turned back into RUNNING.
void RunSim::landingRule(bool jumpKeyStep) {
    if (!body_.grounded()) return;
    bool down = jumpKeyStep && s_.landingInclusive ? body_.vy <= s_.landingBelow
                                                   : body_.vy < (jumpKeyStep ? s_.landingBelow : 0);
    if (down) body_.playerState = RUNNING;
}

// Looked up once per solid, then kept in its mark. A contact rule for the tag wins over the
// built-in meaning, and the result is the index of the first such rule.
int RunSim::role(uint32_t i) {
    if (marks_[i].role != kUnknown) return marks_[i].role;
    const std::string& tag = world_.solids[i].tag;
    int8_t r = tag == "star" ? kStar : tag == "gun" || tag == "heart" ? kPickup : kGround;
    for (size_t k = 0; k < s_.contacts.size(); ++k)
        if (tag == s_.contacts[k].tag) {
            r = int8_t(k);
            break;
        }
    return marks_[i].role = r;
}

// Rules with the same tag are tried in table order and the first whose condition holds is applied;
// if none holds, nothing happens. Plain ground has no effect here.
void RunSim::contact(uint32_t i, CollisionFlags before) {
    const int r = role(i);
    if (r >= 0) {
        const char* tag = s_.contacts[size_t(r)].tag;
        for (size_t k = size_t(r); k < s_.contacts.size(); ++k) {
            const runner::ContactRule& rule = s_.contacts[k];
            if (std::strcmp(rule.tag, tag) != 0) continue;
            bool holds =
                rule.when == When::Always ||
                (rule.when == When::Standing && engine::has(before, CollisionFlags::Below)) ||
                (rule.when == When::NoneOrAbove &&
                 (before == CollisionFlags::None || before == CollisionFlags::Above));
            if (!holds) continue;
            apply(rule.outcome, i, before);
            break;
        }
        return;
    }
    if (r == kStar) {
        marks_[i].gone = 1;
        ++powerUps_;
        // A second star refills the time and does not add to it: with 3 seconds left it gives 8,
        // or leaves 3 when secondStarExtends is off.
        if (s_.secondStarExtends || body_.starLeft <= 0) body_.starLeft = kStarSeconds;
    } else if (r == kPickup) {
        marks_[i].gone = 1;
        ++powerUps_;
    }
}

void RunSim::apply(Outcome o, uint32_t i, CollisionFlags before) {
    const bool star = body_.starLeft > 0;
    switch (o) {
        case Outcome::Defeat:
            marks_[i].gone = 1;
            ++defeated_;
            break;
        case Outcome::StarKillOrDeath:
        case Outcome::StarKillSquashOrDeath:
            if (star) {
                marks_[i].gone = 1;
                ++defeated_;
            } else {
                end_ = SimEnd::Hit;
            }
            break;
        case Outcome::Roof:
            if (before == CollisionFlags::Above ||
                (s_.roofPushOnNone && before == CollisionFlags::None))
                body_.vy -= kRoofPush;
            // Standing on a roof counts as having used the first jump, so a press in the next step
            // gives the weaker second jump.
            if (before == CollisionFlags::Below) body_.playerState = LOWER_JUMP;
            break;
        case Outcome::LowerRoof:
            if (before == CollisionFlags::Above || before == CollisionFlags::None)
                body_.vy -= kRoofPush;
            break;
        case Outcome::Home:
            end_ = SimEnd::Home;
            break;
    }
}

// A generous estimate of what the next steps can still bring: it ignores walls and deaths, and
// counts power-ups at any height.
int RunSim::gainWithin(int steps, int powerUpWorth, int jumpsLeft) const {
    // A unit more on each side for the rounding of a hundred small moves.
    const float lo = body_.box.min.x - 1,
                hi = body_.box.max.x + float(steps) * s_.runSpeed * s_.dt + 1;
    const bool extents = world_.extents.size() == world_.solids.size();
    int gain = 0;
    float highestTop = -std::numeric_limits<float>::infinity();
    for (size_t i = 0; i < world_.solids.size(); ++i) {
        const SimSolid& s = world_.solids[i];
        if (marks_[i].gone) continue;
        Box2 e = s.box;
        if (extents)
            e = world_.extents[i];
        else
            for (engine::Vec2 m : s.moves)
                e = e.merged(s.box.moved(m));
        if (e.max.x < lo || e.min.x > hi) continue;
        highestTop = std::max(highestTop, e.max.y);
        if (s.tag == "star" || s.tag == "gun" || s.tag == "heart") gain += powerUpWorth;
    }
    // The rise of an upward speed v, stepped: v * v / 2g, and a step's more for the steps.
    auto rise = [&](float v) { return v > 0 ? v * v / (2 * kGravity) + v * s_.dt : 0; };
    // The runner's top edge if it stood on the highest solid in range, or where it is now if that
    // is higher. With no solid in range the infinity drops out.
    const float standing = std::max(body_.box.max.y, highestTop + body_.box.size().y + s_.skin);
    const float top = standing + rise(body_.vy) + float(jumpsLeft) * rise(kFirstJump) + 1;
    for (size_t i = 0; i < world_.coins.size(); ++i) {
        const Box2& c = world_.coins[i];
        if (world_.coinsInOrder && c.min.x >= hi) break;
        if (!taken_[i] && c.max.x > lo && c.min.x < hi && c.min.y < top) ++gain;
    }
    return gain;
}

SimEnd RunSim::step(bool jumpKey, bool swipeJump) {
    if (end_ != SimEnd::Running) return end_;
    ++steps_;
    if (jumpKey) jumpRule();
    landingRule(true);
    const float y = body_.box.centre().y;
    if (s_.fallAtLine ? y <= s_.fallLine : y < s_.fallLine) return end_ = SimEnd::Fell;

    // Contact rules judge how the runner stood before this move, so the old flags are kept until
    // all contacts are handled.
    const CollisionFlags before = body_.flags;
    // Scratch of every run on this thread: a run is copied often, this never is.
    static thread_local std::vector<Box2> live;
    // Runs parallel to live: slideMove reports positions in live, and this leads back to the
    // solid.
    static thread_local std::vector<uint32_t> liveIndex;
    live.clear();
    liveIndex.clear();
    const Box2 reach = body_.box.grown(2);
    // Sizes and places read once: the loop's pushes could alias them for the compiler.
    const uint32_t n = uint32_t(world_.solids.size());
    const SimSolid* solids = world_.solids.data();
    const Box2* extents = world_.extents.size() == n ? world_.extents.data() : nullptr;
    const Mark* marks = marks_.data();
    for (uint32_t i = 0; i < n; ++i) {
        if (marks[i].gone) continue;
        if (extents && (extents[i].max.x < reach.min.x || extents[i].min.x > reach.max.x)) continue;
        const SimSolid& solid = solids[i];
        Box2 b = solid.at(steps_);
        // Something that moves into the character passes through it in the game, or not,
        // depending on the frame; the model takes it as met.
        if (!solid.moves.empty() && b.overlaps(body_.box)) {
            // The solid stays out of live, so it does not block this step's move.
            contact(i, before);
            if (end_ != SimEnd::Running) return end_;
            continue;
        }
        if (b.overlaps(reach)) {
            live.push_back(b);
            liveIndex.push_back(i);
        }
    }
    engine::Vec2 delta{s_.runSpeed * s_.dt, body_.vy * s_.dt};
    engine::SlideResult r =
        engine::slideMove(body_.box, delta, {s_.skin, s_.stepOffset, body_.grounded()}, live);
    for (const engine::SlideContact& c : r.contacts) {
        contact(liveIndex[c.solid], before);
        // Leaves only the loop: the coins on the way and the move itself still count in the step
        // that ends the run.
        if (end_ != SimEnd::Running) break;
    }
    float sweptLo = body_.box.min.x, sweptHi = body_.box.max.x;
    for (const Box2& leg : r.swept())
        sweptLo = std::min(sweptLo, leg.min.x), sweptHi = std::max(sweptHi, leg.max.x);
    const Box2* coins = world_.coins.data();
    const uint32_t coinCount = uint32_t(world_.coins.size());
    const bool inOrder = world_.coinsInOrder;
    uint8_t* taken = taken_.data();
    uint32_t i = 0;
    // Coins left of firstCoin_ lie wholly behind coinsBehind_ and are skipped. If the sweep
    // reaches further back than that, the scan starts from 0 and leaves both values alone.
    if (inOrder && sweptLo >= coinsBehind_) {
        for (i = firstCoin_; i < coinCount && coins[i].max.x <= sweptLo; ++i) {
        }
        firstCoin_ = i, coinsBehind_ = sweptLo;
    }
    for (; i < coinCount; ++i) {
        if (inOrder && coins[i].min.x >= sweptHi) break;
        if (!taken[i] && coins[i].max.x > sweptLo && coins[i].min.x < sweptHi)
            for (const Box2& leg : r.swept())
                if (leg.overlaps(coins[i])) {
                    taken[i] = 1;
                    ++coins_;
                    break;
                }
    }
    body_.box = body_.box.moved(r.moved);
    body_.flags = r.flags;
    if (end_ != SimEnd::Running) return end_;
    body_.vy -= kGravity * s_.dt;
    // Keeps falling speed from building up while the runner stands.
    if (body_.grounded() && body_.vy < s_.groundedFloor) body_.vy = s_.groundedFloor;
    if (body_.starLeft > 0) body_.starLeft -= s_.dt;
    // A swipe acts after the move, on the new flags, so its speed first shows in the next step.
    if (swipeJump) {
        jumpRule();
        landingRule(false);
        if (body_.box.centre().y < s_.fallLine) return end_ = SimEnd::Fell;
    }
    // One step without side contact starts the count again.
    pushing_ = engine::has(r.flags, CollisionFlags::Sides) ? pushing_ + 1 : 0;
    if (pushing_ >= kStuckFrames) end_ = SimEnd::Stuck;
    return end_;
}

}  // namespace app
