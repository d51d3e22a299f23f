// The runner: the level layout, track recycling and the obstacle animation.

#include "runner/RunnerCore.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "runner/runner_detail.h"
#include "state/SoundHandler.h"

namespace runner {
using namespace detail;

// --- Level layout and recycling ---------------------------------------------------------------

void RunnerCore::manageLevels() {
    const LevelLayout* lay = nullptr;
    // If two entries name the same level, the later one wins.
    for (auto& l : def_.levels)
        if (l.level == level()) lay = &l;
    if (!lay) return;  // any other level keeps the scene's own layout
    // Stops at the shorter list, so platforms without an entry keep their scene position.
    for (size_t i = 0; i < platforms.size() && i < lay->platforms.size(); ++i)
        platforms[i]->transform().setLocalPosition({lay->platforms[i], def_.platformY, 0});
    for (size_t i = 0; i < gaps.size() && i < lay->gaps.size(); ++i) {
        // The world's gapY needs a value for each gap placed here, even one the level overrides,
        // because at() throws on a missing index.
        float y = def_.gapY.at(i);
        if (i < lay->gapY.size() && lay->gapY[i]) y = *lay->gapY[i];
        gaps[i]->transform().setLocalPosition({lay->gaps[i], y, def_.gapZ});
    }
    if (layoutGroup_ && lay->showGroup) {
        // The whole group, every object under it included.
        std::vector<GameObject*> stack{layoutGroup_};
        while (!stack.empty()) {
            GameObject* o = stack.back();
            stack.pop_back();
            o->setActive(*lay->showGroup);
            for (auto* c : o->children())
                stack.push_back(c);
        }
    }
    auto place = [](GameObject* o, const std::optional<Vec2>& at) {
        // A power-up without a position in the layout stays where the scene put it.
        if (o && at) o->transform().setLocalPosition({at->x, at->y, 0});
    };
    place(obj_Gun, lay->gun);
    place(obj_Star, lay->star);
    place(obj_Heart, lay->heart);
    parent_home->transform().setLocalPosition({lay->home, def_.homeY, 0});
}

void RunnerCore::restore(int index) {
    const ObstacleDef& d = def_.obstacles.at(size_t(index));
    GameObject* o = obstacles[size_t(index)];
    // Reverses what a defeat does to an obstacle, so the reused platform brings it back whole. If
    // the positionOf object is not found, only the placing is skipped.
    setColliderEnabled(*o, true);
    GameObject* placed = d.positionOf ? findObject(d.positionOf) : o;
    if (placed) placed->transform().setLocalPosition(d.position);
    o->transform().setLocalScale(d.scale);
    playUnlessPlaying(o, d.clip);
}

void RunnerCore::reusePlatform(int p, float x, bool zeroZ, const std::vector<int>& resets) {
    for (int r : resets)
        restore(r);
    GameObject* plat = platforms[size_t(p)];
    activateSubtree(*plat);
    // Only x and, if asked, z change; the platform keeps its own height.
    Vec3 lp = plat->transform().localPosition();
    plat->transform().setLocalPosition({x, lp.y, zeroZ ? 0.0f : lp.z});
}

float RunnerCore::storedRef(char platform, char gap) const {
    // The platform letter wins if both are set. A rule must name at least one, since a zero letter
    // gives no valid index.
    return platform ? platformX[size_t(letter(platform))] : gapX[size_t(letter(gap))];
}

void RunnerCore::reuseObjects() {
    // Positions are stored before anything moves, and the rules below work from these stored
    // values, so a move does not change what later rules of the same frame read.
    for (size_t c = 0; c < def_.scenery.size(); ++c)
        for (size_t i = 0; i < sceneryObjects[c].size(); ++i) {
            auto& t = sceneryObjects[c][i]->transform();
            sceneryX[c][i] = def_.scenery[c].localX ? t.localPosition().x : t.position().x;
        }
    bool inWorldLevels = level() >= def_.firstLevel && level() <= def_.lastLevel;
    for (size_t i = 0; i < platforms.size(); ++i)
        platformX[i] = platforms[i]->transform().position().x;
    // Outside the world's own levels platforms and gaps stay put, while scenery still cycles. The
    // default platformGate of minus infinity lets every finite distance through.
    if (inWorldLevels && pos_home - pos_camera > def_.platformGate) {
        for (auto& g : def_.gapRules)
            if (g.level == level())
                gapX[size_t(letter(g.gap))] =
                    gaps[size_t(letter(g.gap))]->transform().localPosition().x;
        for (auto& r : def_.platformRules) {
            if (r.level != level()) continue;
            if (r.refGap)  // a rule that counts from a gap reads that gap too
                gapX[size_t(letter(r.refGap))] =
                    gaps[size_t(letter(r.refGap))]->transform().localPosition().x;
            // With the camera at 100, a platform at 60 and behind 30, the 40 exceeds 30 and the
            // platform is reused. If ref is stored at 120 and offset is 20, it goes to 140. Rule
            // order matters, because the first match ends the loop.
            if (pos_camera - platformX[size_t(letter(r.platform))] > r.behind) {
                const auto& resets =
                    r.resets ? *r.resets : def_.platformGroups.at(size_t(letter(r.platform)));
                reusePlatform(letter(r.platform), storedRef(r.ref, r.refGap) + r.offset, r.zeroZ,
                              resets);
                break;  // at most one platform a frame
            }
        }
        for (auto& g : def_.gapRules) {
            if (g.level != level()) continue;
            size_t gi = size_t(letter(g.gap));
            if (pos_camera - gapX[gi] > g.behind) {
                auto& t = gaps[gi]->transform();
                Vec3 lp = t.localPosition();
                t.setLocalPosition({platformX[size_t(letter(g.ref))] + g.offset, lp.y, lp.z});
                // At most one gap moves a frame, independently of the platform moved above.
                break;
            }
        }
    }
    // Near the goal the scenery stops cycling, so it no longer jumps ahead there.
    if (pos_home - pos_camera > def_.sceneryGate) {
        for (size_t c = 0; c < def_.scenery.size(); ++c) {
            const SceneryChain& chain = def_.scenery[c];
            for (auto& r : chain.rules) {
                if (pos_camera - sceneryX[c][size_t(r.object)] <= r.behind) continue;
                auto& t = sceneryObjects[c][size_t(r.object)]->transform();
                Vec3 yz = r.yzFrom >= 0
                              ? sceneryObjects[c][size_t(r.yzFrom)]->transform().localPosition()
                              : t.localPosition();
                t.setLocalPosition({sceneryX[c][size_t(r.ref)] + r.offset, yz.y, yz.z});
                // Leaves only this chain's rules, so each chain can move one object a frame.
                break;
            }
        }
    }
}

// --- Obstacle animation -----------------------------------------------------------------------

engine::Animation* RunnerCore::AnimatedObject::animation() {
    // A missing player is not remembered, so an object without one is searched again on each call.
    if (!player) player = object->get<engine::Animation>();
    return player;
}

void RunnerCore::manageAnimations() {
    bool anyCat = false, sawCat = false;
    for (size_t i = 0; i < def_.animations.size(); ++i) {
        const AnimWindow& w = def_.animations[i];
        // Negative while the probe is still ahead of the camera. With lo -12, hi 5 and a probe at
        // 50, the window is open for camera x above 38 and below 55, with 55 itself included only
        // by hiInclusive.
        float d = pos_camera - animProbes_[i]->transform().position().x;
        bool inside = d > w.lo && (w.hiInclusive ? d <= w.hi : d < w.hi);
        bool on = inside && gamestate == PLAY && (w.onlyLevel == 0 || level() == w.onlyLevel);
        for (AnimatedObject& o : animClips_[i]) {
            engine::Animation* a = o.clip ? o.animation() : nullptr;
            if (!a) continue;
            if (!on)
                a->stop(o.clip);
            else if (!a->isPlaying(o.clip))
                a->play(o.clip);
        }
        if (w.catSound) {
            sawCat = true;
            anyCat |= on;
        }
    }
    // Written once after all windows, so a closed window cannot silence an open one. Worlds
    // without a catSound window leave the flag untouched.
    if (sawCat) state::SoundHandler::isCatSound = anyCat;
}

}  // namespace runner
