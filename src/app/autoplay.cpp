#include "app/autoplay.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <nlohmann/json.hpp>

#include "app/game.h"
#include "frontend/Main.h"
#include "frontend/store.h"
#include "platform/anim/animation.h"
#include "platform/anim/clip_library.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "runner/RunnerCore.h"

namespace app {
using engine::Box2;
using engine::Vec2;

namespace {
constexpr int kHorizon = 100;  // frames a plan is tried for
constexpr int kHome = kHorizon + 1000;
constexpr int kLatestFirst = 32;  // first jumps tried up to this step
// Second jumps tried from 5 to 47 steps after the first, every fourth step (every level is
// cleared as with every third, at three quarters of the look-ahead).
constexpr int kSecondFrom = 5, kSecondTo = 47, kSecondStride = 4;
constexpr int kLatestSecond = 45;
// A decision to wait holds while the run goes as the model foretold, for at most this many
// frames: then, or at the first frame the character is not where the model put it, or when
// the plan's next jump is due, the autoplayer looks again.
constexpr int kFollowAtMost = 60;
constexpr float kAhead = 16, kBehind = 3;  // the world taken into the model around the runner
constexpr float kSwipeRise = 40;           // pixels; the game wants more than 15
constexpr int kNone = -1;
constexpr double kStallSeconds = 20;
// Safe jumps are made for what they pick up: a power-up, or this many coins more than running on.
constexpr int kPowerUpWorth = 10, kGreedFrom = 3;
constexpr float kGreedReach = 9;
// A jump for a pick-up is looked for every fourth frame: the coins over a stretch are met by
// a window of good moments as long as the ones that clear an obstacle (every level picks up
// within a few coins of what a look at every other frame does, at half the thinking).
constexpr int kGreedStride = 4;
constexpr float kFallLine = -13;  // every world's, for the character's own y

bool isPowerUp(const std::string& tag) {
    return tag == "star" || tag == "gun" || tag == "heart";
}

}  // namespace

Box2 reachOf(engine::Engine& e, engine::GameObject& o, Box2 box) {
    for (engine::GameObject* at = &o; at; at = at->parent()) {
        auto* anim = at->get<engine::Animation>();
        if (!anim) continue;
        engine::Vec3 lp = at->transform().localPosition();
        for (const std::string& name : anim->clipNames()) {
            auto clip = engine::ClipLibrary::of(e).get(name);
            for (const engine::Curve& c : clip->curves) {
                if (!c.path.empty() || c.channel != engine::Channel::Position || c.keys.empty())
                    continue;
                for (int a = 0; a < 2; ++a) {
                    if (!(c.axes & (1 << a))) continue;
                    float now = a == 0 ? lp.x : lp.y, lo = 0, hi = 0;
                    for (auto& k : c.keys) {
                        float v = (a == 0 ? k.value.x : k.value.y) - now;
                        lo = std::min(lo, v);
                        hi = std::max(hi, v);
                    }
                    engine::axisRef(box.min, a) += lo;
                    engine::axisRef(box.max, a) += hi;
                }
            }
        }
    }
    return box;
}

namespace {
// The camera x that the runner's steps of the coming frame will use.
float cameraX(runner::RunnerCore& r) {
    engine::GameObject* cam = r.engine().find("Main Camera");
    float x = cam ? cam->transform().position().x : r.pos_camera;
    if (r.def().cameraLead) x = std::min(x, r.transform().position().x + *r.def().cameraLead);
    return x;
}

// The step in which the runner's animation window starts a clip on `o` (its first pose shows
// from the step after) and the clip's name, or nullopt when no window of the world plays one
// there within `steps`.
std::optional<int> windowStart(runner::RunnerCore& r, const engine::GameObject& o, float camera,
                               int steps, float dt, std::string* clipOut) {
    const runner::WorldDef& def = r.def();
    const float stepX = def.runSpeed * dt;
    for (const runner::AnimWindow& w : def.animations) {
        if (w.onlyLevel && w.onlyLevel != r.level()) continue;
        for (auto& [name, c] : w.clips) {
            if (o.name() != name) continue;
            engine::GameObject* probe = r.engine().find(w.probe);
            if (!probe) return std::nullopt;
            for (int j = 1; j <= steps; ++j) {
                float d = camera + float(j - 1) * stepX - probe->transform().position().x;
                if (d > w.lo && (w.hiInclusive ? d <= w.hi : d < w.hi)) {
                    *clipOut = c;
                    return j;
                }
            }
            return std::nullopt;
        }
    }
    return std::nullopt;
}
}  // namespace

std::vector<Vec2> movesOf(engine::Engine& e, engine::GameObject& o, runner::RunnerCore& r,
                          float camera, int steps, float dt) {
    std::vector<Vec2> moves;
    for (engine::GameObject* at = &o; at; at = at->parent()) {
        auto* anim = at->get<engine::Animation>();
        if (!anim) continue;
        // The clip playing now goes on; a stopped one may be started by the runner's window.
        std::string name;
        double t0 = 0;
        int start = 1;
        std::vector<std::string> playing = anim->playingClips();
        if (!playing.empty()) {
            name = playing.front();
            t0 = anim->time(name);
        } else if (auto j = windowStart(r, *at, camera, steps, dt, &name)) {
            start = *j + 1;
        } else {
            continue;
        }
        auto clip = engine::ClipLibrary::of(e).get(name);
        if (!clip) continue;
        const engine::Vec3 now = at->transform().localPosition();
        const engine::Vec3 scale =
            at->parent() ? at->parent()->transform().lossyScale() : engine::Vec3{1, 1, 1};
        for (const engine::Curve& c : clip->curves) {
            if (!c.path.empty() || c.channel != engine::Channel::Position || c.keys.empty())
                continue;
            if (moves.empty()) moves.assign(size_t(steps), Vec2{});
            for (int k = 1; k <= steps; ++k) {
                if (k < start) continue;
                double t = t0 + double(k - start) * dt;
                engine::Vec3 v = c.vectorAt(clip->clipTime(t));
                Vec2& m = moves[size_t(k - 1)];
                if (c.axes & 1) m.x += (v.x - now.x) * scale.x;
                if (c.axes & 2) m.y += (v.y - now.y) * scale.y;
            }
        }
    }
    return moves;
}

namespace {
// A jump "at step t" takes effect after the move of step t; t 0 is the jump key before the
// first move, which the model treats the same.
struct Tried {
    int survived = 0;
    int gain = 0;  // coins and power-ups picked up on the way
};

// The jump key before step `step`'s move and the swipe after it, for a plan whose jumps take
// effect at steps `first` and `second`.
bool keyAt(int step, int first, int second) {
    return step == 1 && (first == 0 || second == 0);
}
bool swipeAt(int step, int first, int second) {
    return step == first || step == second;
}

Tried outcome(const RunSim& sim, int survived) {
    return {sim.end() == SimEnd::Home ? kHome : survived,
            sim.coins() + kPowerUpWorth * sim.powerUps()};
}

}  // namespace

// One plan's run, stepped only as far as asked. The plans tried in a decision differ from one
// another only from some step on (a later jump), so each goes on from a copy of the run it
// shares its beginning with instead of being stepped from the start again: the same steps,
// so the same outcomes, in about half the time.
class Line {
  public:
    Line(const SimWorld& w, const SimBody& b, const SimSettings& s, int first, int second)
        : sim_(w, b, s), first_(first), second_(second) {}
    // The run after `k` steps; an ended run as it ended. Asked for in growing k only.
    const RunSim& at(int k) {
        while (done_ < k && sim_.end() == SimEnd::Running) {
            ++done_;
            sim_.step(keyAt(done_, first_, second_), swipeAt(done_, first_, second_));
        }
        return sim_;
    }
    // The plan with one more jump, at step `t` (later than this plan's own): its run goes on
    // from this one after step t - 1. Branches are asked for in growing t.
    Line branch(int t) {
        at(std::max(t - 1, 0));
        Line out = *this;
        (first_ == kNone ? out.first_ : out.second_) = t;
        return out;
    }
    // The plan's outcome at the horizon (or where its run ends).
    Tried finish() && {
        at(kHorizon);
        return outcome(sim_, sim_.end() == SimEnd::Running ? kHorizon : sim_.steps());
    }
    Tried result() const { return Line(*this).finish(); }
    // The outcome, unless the plan can no longer pick up `least`: then nothing (it is given up
    // on the way, which is where a search for the best pick-up saves its time).
    std::optional<Tried> finishGaining(int least) && {
        constexpr int kCheckEvery = 4;
        while (done_ < kHorizon && sim_.end() == SimEnd::Running) {
            if (done_ % kCheckEvery == 0 &&
                sim_.coins() + kPowerUpWorth * sim_.powerUps() +
                        sim_.gainWithin(kHorizon - done_, kPowerUpWorth, jumpsLeft()) <
                    least)
                return std::nullopt;
            at(done_ + 1);
        }
        return std::move(*this).finish();
    }

  private:
    // The plan's jumps not yet made (one at step 0 is made in step 1).
    int jumpsLeft() const {
        auto ahead = [&](int t) { return t != kNone && (t > done_ || (t == 0 && done_ == 0)); };
        return int(ahead(first_)) + int(ahead(second_));
    }

    RunSim sim_;
    int first_, second_;
    int done_ = 0;
};

namespace {
Tried tryOut(const SimWorld& w, const SimBody& b, const SimSettings& s, int first, int second,
             std::vector<SimBody>* trace = nullptr) {
    if (!trace) return Line(w, b, s, first, second).result();
    RunSim sim(w, b, s);
    for (int step = 1; step <= kHorizon; ++step) {
        SimEnd end = sim.step(keyAt(step, first, second), swipeAt(step, first, second));
        trace->push_back(sim.body());
        if (end != SimEnd::Running) return outcome(sim, step);
    }
    return outcome(sim, kHorizon);
}

// The character as the game moved it against the model's forecast for that frame.
bool asForetold(const SimBody& seen, const SimBody& told) {
    constexpr float kEps = 1e-4f;
    auto near = [](engine::Vec2 a, engine::Vec2 b) {
        return std::fabs(a.x - b.x) <= kEps && std::fabs(a.y - b.y) <= kEps;
    };
    return seen.playerState == told.playerState && seen.flags == told.flags &&
           std::fabs(seen.vy - told.vy) <= kEps && near(seen.box.min, told.box.min) &&
           near(seen.box.max, told.box.max);
}

int tryPlan(const SimWorld& w, const SimBody& b, const SimSettings& s, int first, int second) {
    return tryOut(w, b, s, first, second).survived;
}

// The longest survival of a first jump at step t, with the best second jump after it.
//
// Given `wait` (the goal out of reach, so no plan does better than the horizon), the plans
// may be tried in any order: the answer is the horizon as soon as one survives, else the best
// of them all. The one that let the last first jump survive (the first jump alone, or a second
// one after the same wait) goes first, as it mostly does again; `wait` becomes the survivor's.
int firstJumpSurvival(Line& trunk, int t, int* wait = nullptr) {
    Line first = trunk.branch(t);
    // `wait` 0: the first jump alone.
    const int guess = wait && *wait >= kSecondFrom && *wait <= kSecondTo ? t + *wait : kNone;
    int v = 0, t2 = t + kSecondFrom;
    auto survives = [&](int tried, int at) {
        v = std::max(v, tried);
        if (v >= kHorizon && wait) *wait = at == kNone ? 0 : at - t;
        return v >= kHorizon;
    };
    if (guess != kNone) {
        std::vector<std::pair<int, Line>> before;  // branched on the way, tried after the guess
        for (; t2 < guess; t2 += kSecondStride)
            before.emplace_back(t2, first.branch(t2));
        if (survives(first.branch(guess).finish().survived, guess)) return v;
        if (survives(first.result().survived, kNone)) return v;
        for (auto& [at, line] : before)
            if (survives(std::move(line).finish().survived, at)) return v;
        t2 = guess + kSecondStride;
    } else if (survives(first.result().survived, kNone)) {
        return v;
    }
    for (; t2 <= t + kSecondTo; t2 += kSecondStride)
        if (survives(first.branch(t2).finish().survived, t2)) return v;
    return v;
}

// Something to pick up ahead that running on leaves behind.
bool worthAJump(const SimWorld& w, const SimBody& b, int baseGain) {
    int ahead = 0;
    float x = b.box.max.x, top = b.box.max.y;
    for (const Box2& c : w.coins)
        if (c.min.x > x && c.min.x < x + kGreedReach && c.min.y > top) ++ahead;
    for (const SimSolid& p : w.solids)
        if (isPowerUp(p.tag) && p.box.min.x > x && p.box.min.x < x + kGreedReach)
            ahead += kPowerUpWorth;
    return ahead > 0 && ahead + baseGain >= kGreedFrom;
}
}  // namespace

struct JumpWindow {
    int best = 0, from = kNone, to = kNone;
    int centre() const { return (from + to) / 2; }
};

namespace {
// Whether a plan tried on this world can reach the goal: without it no plan survives longer
// than the horizon, so a search may end once its first run of surviving moments is over.
bool goalInReach(const SimWorld& w, const SimSettings& s) {
    for (const runner::ContactRule& rule : s.contacts)
        if (rule.outcome == runner::Outcome::Home)
            for (const SimSolid& solid : w.solids)
                if (solid.tag == rule.tag) return true;
    return false;
}

// Survival values tried one moment after another: later ones cannot change the window once
// the first run of the best possible value is over.
struct Moments {
    std::vector<int> survival;
    int cap;  // the best value any plan can have
    bool settled() const {
        const auto best = std::find(survival.begin(), survival.end(), cap);
        return best != survival.end() && survival.back() != cap;
    }
};
}  // namespace

namespace {
// The first run of moments whose best plan survives longest.
// survival[i] is the moment offset + i * stride.
JumpWindow window(const std::vector<int>& survival, int offset, int stride = 1) {
    JumpWindow w;
    for (int v : survival)
        w.best = std::max(w.best, v);
    for (size_t i = 0; i < survival.size(); ++i) {
        if (survival[i] == w.best) {
            if (w.from == kNone) w.from = int(i) * stride + offset;
            w.to = int(i) * stride + offset;
        } else if (w.from != kNone) {
            break;
        }
    }
    return w;
}
}  // namespace

int Autoplayer::survival(const SimWorld& w, const SimBody& b, const SimSettings& s, int first,
                         int second) {
    return tryPlan(w, b, s, first, second);
}

std::string toJsonLine(const PlayResult& r) {
    nlohmann::ordered_json j = {{"level", r.level},
                                {"completed", r.completed},
                                {"deaths", r.deaths},
                                {"coins", r.coins},
                                {"seconds", std::round(r.seconds * 100) / 100},
                                {"frames", r.frames}};
    return j.dump();
}

Autoplayer& Autoplayer::of(engine::Engine& e) {
    if (auto* a = e.service<Autoplayer>()) return *a;
    auto a = std::make_shared<Autoplayer>(e);
    e.provide<Autoplayer>(a);
    e.addHook(engine::Phase::EndOfFrame, [p = a.get()] { p->endOfFrame(); });
    return *a;
}

Autoplayer::Autoplayer(engine::Engine& e) : e_(e) {}

void Autoplayer::setEnabled(bool on) {
    enabled_ = on;
    tapStage_ = 0;
    if (!on && down_) endSwipe();
    swipeEffect_.reset();
}

int Autoplayer::coinsGained() const {
    return store::coin - coinsAtStart_;
}

double Autoplayer::runSeconds() const {
    int64_t end = endFrame_ >= 0 ? endFrame_ : frame_;
    return started_ ? double(end - startFrame_) * engine::Time::kHeadlessFrame : 0;
}

void Autoplayer::newRun(runner::RunnerCore* r) {
    runner_ = r;
    if (r) settings_ = SimSettings::of(r->def());
    scene_ = e_.activeScene();
    started_ = completed_ = false;
    deaths_ = 0;
    endFrame_ = -1;
    tapStage_ = 0;
    swipeEffect_.reset();
    path_.clear();
    jumps_.clear();
}

runner::RunnerCore* Autoplayer::character() {
    // The object found last time while it lives and keeps its name: a later one of the same
    // name comes after it in load order, so the search would find it again. Its runner, once
    // it has one, stays its first.
    engine::GameObject* o = character_ ? e_.objectById(character_) : nullptr;
    if (!o || o->name() != "character") {
        o = e_.find("character");
        character_ = o ? o->id() : 0;
        characterRunner_ = nullptr;
    }
    if (o && !characterRunner_) characterRunner_ = o->get<runner::RunnerCore>();
    return characterRunner_;
}

void Autoplayer::endOfFrame() {
    ++frame_;
    runner::RunnerCore* r = character();
    if (r != runner_ || e_.activeScene() != scene_) newRun(r);
    if (!r || !r->sprite_tap) return;  // not started yet
    watch(*r);
    if (!enabled_) return;
    const auto t0 = std::chrono::steady_clock::now();
    drive(*r);
    thinking_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void Autoplayer::watch(runner::RunnerCore& r) {
    const bool playing = r.gamestate == runner::RunnerCore::PLAY;
    if (playing && !started_) {
        started_ = true;
        startFrame_ = frame_;
        coinsAtStart_ = store::coin;
    }
    if (!started_) return;
    engine::Vec3 p = r.transform().position();
    if (playing) path_.push_back({p.x, p.y});
    if (!completed_ && r.sprite_nextLevel->activeSelf()) {
        completed_ = true;
        endFrame_ = frame_;
    }
    // A death leaves the run state; only the goal and the pause button do so otherwise.
    bool dead = !playing && !completed_ && r.counter == 0 && !r.sprite_tap->activeSelf() &&
                !r.sprit_exit->activeSelf();
    if (dead && endFrame_ < 0) {
        ++deaths_;
        endFrame_ = frame_;
    }
    if (playing && endFrame_ >= 0 && !completed_) endFrame_ = -1;  // a continue
}

void Autoplayer::tap() {
    if (keysOnly_) {
        e_.input().queueButton("Activate", tapStage_ == 0);
        tapStage_ = tapStage_ == 0 ? 1 : 0;
        return;
    }
    Vec2 c{e_.screen().width / 2.0f, e_.screen().height / 2.0f};
    e_.input().queueTouch(0, tapStage_ == 0 ? engine::TouchPhase::Began : engine::TouchPhase::Ended,
                          c);
    tapStage_ = tapStage_ == 0 ? 1 : 0;
}

void Autoplayer::press() {
    e_.input().queueButton("Jump", true);
    e_.input().queueButton("Jump", false);
}

void Autoplayer::beginSwipe() {
    Vec2 c{e_.screen().width / 2.0f, e_.screen().height * 0.4f};
    e_.input().queueTouch(0, engine::TouchPhase::Began, c);
    down_ = true;
}

void Autoplayer::endSwipe() {
    Vec2 c{e_.screen().width / 2.0f, e_.screen().height * 0.4f + kSwipeRise};
    e_.input().queueTouch(0, engine::TouchPhase::Ended, c);
    down_ = false;
}

SimWorld Autoplayer::snapshot(runner::RunnerCore& r) const {
    SimWorld w;
    auto& physics = e_.require<engine::PhysicsWorld>();
    Box2 me = r.character->bounds();
    Box2 region{{me.min.x - kBehind, -40}, {me.max.x + kAhead, 40}};
    // Something animated may come into the region from further off, from behind too.
    Box2 wide{{me.min.x - kAhead, -40}, {me.max.x + kAhead, 40}};
    engine::Nearby near;
    physics.gather(wide, {.layer = r.gameObject().layer(), .ignore = &r.gameObject()}, near);
    const float camera = cameraX(r);
    for (size_t i = 0; i < near.solids.size(); ++i) {
        engine::GameObject& o = near.solids[i].collider->gameObject();
        SimSolid s{near.solidBoxes[i], o.tag(), movesOf(e_, o, r, camera, kHorizon, settings_.dt)};
        bool inside = s.box.overlaps(region);
        for (size_t k = 0; !inside && k < s.moves.size(); ++k)
            inside = s.box.moved(s.moves[k]).overlaps(region);
        if (inside) w.solids.push_back(std::move(s));
    }
    w.coins = near.triggerBoxes;
    withExtents(w);
    return w;
}

SimBody Autoplayer::bodyOf(runner::RunnerCore& r) const {
    SimBody b;
    b.box = r.character->bounds();
    b.vy = r.moveDirection.y;
    b.playerState = r.playerState;
    b.flags = r.character->collisionFlags();
    b.starLeft = r.starPower ? std::max(0.0f, r.starPowerTimeLimit - r.currentTime) : 0;
    return b;
}

bool Autoplayer::following(const SimBody& b) {
    if (waitUntil_ < 0) return false;
    const size_t k = size_t(frame_ - waitFrom_);
    if (k == 0 || k > forecast_.size() || !asForetold(b, forecast_[k - 1])) {
        waitUntil_ = -1;
        return false;
    }
    if (frame_ < waitUntil_) return true;
    // The plan's jump is due, and the run went exactly as the plan was made for: it is
    // checked against what is ahead now instead of searched for again.
    waitUntil_ = -1;
    dueNow_ = due_.action != Act::Look;
    // A plan that was to end short of the horizon ends no later for being made now.
    if (due_.survive < kHorizon) due_.survive -= int(frame_ - waitFrom_);
    return false;
}

void Autoplayer::wait(Plan plan) {
    if (plan.frames > kFollowAtMost) plan = {kFollowAtMost, Act::Look};
    if (plan.frames <= 0 || (plan.frames == 1 && plan.action == Act::Look)) return;
    waitFrom_ = frame_;
    waitUntil_ = frame_ + plan.frames;
    due_ = plan;
}

void Autoplayer::jumpNow(bool swipe) {
    if (swipe) {
        beginSwipe();
        swipeEffect_ = frame_ + 2;
    } else {
        press();
    }
    jumps_.push_back(path_.empty() ? Vec2{} : path_.back());
}

void Autoplayer::drive(runner::RunnerCore& r) {
    if (down_) endSwipe();
    if (r.sprite_tap->activeSelf()) {
        waitUntil_ = -1;
        if (r.gamestate != runner::RunnerCore::PLAY && !r.sprite_replay->activeSelf()) tap();
        return;
    }
    tapStage_ = 0;
    if (r.gamestate != runner::RunnerCore::PLAY) {
        waitUntil_ = -1;
        return;
    }

    const SimBody b = bodyOf(r);
    dueNow_ = false;
    if (following(b)) return;
    SimSettings& s = settings_;
    // The coming frame is taken to be as long as this one (in a window they vary a little).
    s.dt = e_.deltaTime() > 0 ? e_.deltaTime() : float(engine::Time::kHeadlessFrame);
    s.skin = r.character->skinWidth;
    s.stepOffset = r.character->stepOffset;
    // The runner tests the object's own y against the fall line; the model tests the box.
    s.fallLine = kFallLine + (b.box.centre().y - r.transform().localPosition().y);
    const SimWorld w = snapshot(r);

    // A swipe under way jumps after the coming move.
    const int pending = swipeEffect_ && *swipeEffect_ == frame_ + 1 ? 1 : kNone;
    if (swipeEffect_ && *swipeEffect_ <= frame_) swipeEffect_.reset();
    Line trunk(w, b, s, pending, kNone);
    Line dueCheck = trunk;  // the trunk itself stays at its start for the branches below
    // A swipe takes effect two steps on, the Jump key in the next.
    const bool swipes = !keysOnly_;
    if (dueNow_ && pending == kNone) {
        const bool second = due_.action == Act::Second;
        const int v = second ? dueCheck.branch(0).finish().survived
                             : firstJumpSurvival(dueCheck, swipes ? 2 : 0);
        if (v >= due_.survive) {
            jumpNow(swipes && !second);
            return;
        }
    }
    ++decisions_;
    // The run without a jump, traced: the forecast that a decision to wait is followed by.
    forecast_.clear();
    const Tried baseRun = tryOut(w, b, s, pending, kNone, &forecast_);
    const int base = baseRun.survived;
    if (base >= kHorizon) {
        Plan next{kFollowAtMost, Act::Look};
        if (pending == kNone && b.playerState == runner::RunnerCore::RUNNING && b.grounded() &&
            worthAJump(w, b, baseRun.gain))
            next = jumpFor(trunk, baseRun.gain);
        wait(next);
        return;
    }

    const bool canFirst =
        pending == kNone && b.playerState == runner::RunnerCore::RUNNING && b.grounded();
    const bool canSecond = b.playerState == runner::RunnerCore::LOWER_JUMP || pending != kNone;
    Moments m{{}, goalInReach(w, s) ? kHome : kHorizon};
    if (canFirst) {
        // The order of second jumps is free only while nothing beats the horizon.
        int secondWait = 0;
        int* waits = m.cap == kHorizon ? &secondWait : nullptr;
        // A jump has to come before the run without it fails.
        for (int t = 0; t <= std::min(kLatestFirst, base - 1) && !m.settled(); ++t)
            m.survival.push_back(firstJumpSurvival(trunk, t, waits));
        JumpWindow win = window(m.survival, 0);
        if (win.best <= base) {
            // No first jump as late as any tried does better than running on, and the run
            // lasts past them: the later ones are tried once it has run on half as far as
            // foretold, instead of all of them again in every frame.
            if (base > kLatestFirst) wait({kLatestFirst / 2, Act::Look});
            return;
        }
        wait(act(win, win.best));
    } else if (canSecond) {
        const int from = pending == kNone ? 0 : 2;
        for (int t2 = from; t2 <= std::min(kLatestSecond, base - 1) && !m.settled(); ++t2)
            m.survival.push_back(trunk.branch(t2).finish().survived);
        JumpWindow win = window(m.survival, from);
        if (win.best <= base) {
            // As for first jumps: the later moments once it has run on half as far.
            if (base > kLatestSecond) wait({kLatestSecond / 2, Act::Look});
            return;
        }
        if (win.centre() > 0) {
            wait({win.centre(), Act::Second, win.best});
            return;
        }
        jumpNow(false);
    }
}

Autoplayer::Plan Autoplayer::act(const JumpWindow& win, int survive) {
    const int t = win.centre();
    // The Jump key takes effect in the next frame, before its move: pressed when due.
    if (keysOnly_) {
        if (t > 0) return {t, Act::Press, survive};
        jumpNow(false);
        return {0, Act::Look};
    }
    if (t <= 2 && win.from <= 2 && win.to >= 2) {
        jumpNow(true);
        return {0, Act::Look};
    }
    if (t <= 0) {
        jumpNow(false);
        return {0, Act::Look};
    }
    // The jump is due later: a swipe begins two frames before it takes effect.
    if (t > 2) return {t - 2, Act::Swipe, survive};
    return {1, Act::Look};
}

Autoplayer::Plan Autoplayer::jumpFor(Line& trunk, int baseGain) {
    // Only plans that stay as safe as running on; the best pick-up among them.
    // A plan that cannot pick up as much as the best found so far (or enough to be worth the
    // jump) changes neither the window nor its best, so it is given up as soon as that shows.
    // The second jump after the wait that picked up most for the last moment is tried first:
    // with a good pick-up known early, the others are given up sooner.
    std::vector<int> gain;
    int least = baseGain + kGreedFrom;
    int bestWait = kNone;
    for (int t = 0; t <= kLatestFirst; t += kGreedStride) {
        Line first = trunk.branch(t);
        int best = -1, bestAt = kNone;
        // Only more than this moment's best so far can change it.
        auto consider = [&](Line&& line, int t2) {
            std::optional<Tried> r = std::move(line).finishGaining(std::max(least, best + 1));
            if (r && r->survived >= kHorizon && r->gain > best) best = r->gain, bestAt = t2;
        };
        const int guess = bestWait == kNone ? kNone : t + bestWait;
        int t2 = t + kSecondFrom;
        std::vector<std::pair<int, Line>> before;  // branched on the way to the guess
        if (guess != kNone) {
            for (; t2 < guess; t2 += kSecondStride)
                before.emplace_back(t2, first.branch(t2));
            consider(first.branch(guess), guess);
            t2 = guess + kSecondStride;
        }
        consider(Line(first), kNone);
        for (auto& [at, line] : before)
            consider(std::move(line), at);
        for (; t2 <= t + kSecondTo; t2 += kSecondStride)
            consider(first.branch(t2), t2);
        if (bestAt != kNone) bestWait = bestAt - t;
        least = std::max(least, best);
        gain.push_back(best);
    }
    JumpWindow win = window(gain, 0, kGreedStride);
    if (win.best < baseGain + kGreedFrom) return {kFollowAtMost, Act::Look};
    return act(win, kHorizon);
}

PlayResult playLevel(Game& game, double giveUpSeconds, const std::function<void()>& everyFrame) {
    auto& e = game.engine();
    Autoplayer& a = Autoplayer::of(e);
    a.setEnabled(true);
    PlayResult res;
    const int64_t limit = int64_t(giveUpSeconds / engine::Time::kHeadlessFrame);
    // A run that has stopped getting anywhere (pushing against a wall) is given up early.
    const int64_t stall = int64_t(kStallSeconds / engine::Time::kHeadlessFrame);
    int64_t f = 0, lastGain = 0;
    float farthest = -1e9f;
    for (; f < limit && !e.quitRequested(); ++f) {
        game.frame();
        if (everyFrame) everyFrame();
        if (a.completed() || a.deaths() > 0) break;
        if (!a.path().empty() && a.path().back().x > farthest + 0.5f) {
            farthest = a.path().back().x;
            lastGain = f;
        }
        if (a.started() && f - lastGain > stall) break;
    }
    res.level = Main::gameLevel;
    res.completed = a.completed() && a.deaths() == 0;
    res.deaths = a.deaths();
    res.coins = a.coinsGained();
    res.seconds = a.runSeconds();
    res.frames = f + 1;
    return res;
}

}  // namespace app
