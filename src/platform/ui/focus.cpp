#include "platform/ui/focus.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/scroll_bar.h"
#include "platform/ui/text_field.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widgets.h"

namespace engine {

namespace {
constexpr float kRingMargin = 12;       // UI units around the focused rect
constexpr float kHoverAlpha = 0.5f;     // the hover ring next to the focus ring
constexpr float kOffAxisWeight = 2.5f;  // a move prefers what lies straight that way
constexpr int kHistory = 16;

Vec2 centre(const Rect& r) {
    return {r.x + r.width / 2, r.y + r.height / 2};
}

// The deepest widget drawn for this object and its children, so the ring lies over them.
int topDepth(const GameObject& o) {
    int d = 0;
    if (auto* w = o.get<Widget>()) d = w->depth;
    if (auto* b = o.get<Button>()) d = std::max(d, b->hitDepth());
    for (auto* c : o.children())
        if (c->activeSelf()) d = std::max(d, topDepth(*c));
    return d;
}

// Rows from the top (centres within half the lower height of each other), left to right.
void readingOrder(std::vector<Focus::Candidate>& list) {
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
        return centre(a.rect).y > centre(b.rect).y;
    });
    size_t row = 0;
    for (size_t i = 1; i <= list.size(); ++i) {
        bool sameRow =
            i < list.size() && std::fabs(centre(list[i].rect).y - centre(list[row].rect).y) <=
                                   std::min(list[i].rect.height, list[row].rect.height) / 2;
        if (sameRow) continue;
        std::stable_sort(list.begin() + long(row), list.begin() + long(i),
                         [](const auto& a, const auto& b) { return a.rect.x < b.rect.x; });
        row = i;
    }
}

bool anyDown(const Input& in, const std::vector<std::string>& names) {
    for (auto& n : names)
        if (in.buttonDown(n)) return true;
    return false;
}
}  // namespace

int nearestThatWay(const std::vector<Rect>& rects, int from, Vec2 dir) {
    const Rect& a = rects[size_t(from)];
    const Vec2 c = centre(a);
    int best = -1, bestAcross = -1;
    float bestScore = 0, bestAhead = 0;
    for (int i = 0; i < int(rects.size()); ++i) {
        if (i == from) continue;
        const Rect& b = rects[size_t(i)];
        Vec2 delta = centre(b) - c;
        float ahead = delta.x * dir.x + delta.y * dir.y;
        if (ahead < 1) continue;
        float aside = std::fabs(delta.x * dir.y - delta.y * dir.x);
        float score = ahead + kOffAxisWeight * aside;
        if (best < 0 || score < bestScore) best = i, bestScore = score;
        // Across: the two overlap on the other axis.
        bool across = dir.x != 0 ? (b.y < a.y + a.height && a.y < b.y + b.height)
                                 : (b.x < a.x + a.width && a.x < b.x + b.width);
        if (across && (bestAcross < 0 || ahead < bestAhead)) bestAcross = i, bestAhead = ahead;
    }
    return bestAcross >= 0 ? bestAcross : best;
}

struct Focus::Reach {
    std::vector<Candidate> nav;           // focusable buttons and text fields
    std::vector<Button*> keyed, cancels;  // buttons with keys; cancel buttons
    std::vector<ScrollBar*> bars;         // topmost first
    std::vector<HitTarget> targets;
    std::vector<uint64_t> all;  // ids of everything above
};

Focus::Focus(Engine& engine, UiSystem& ui)
    : engine_(engine), ui_(ui), now_(std::make_unique<Reach>()), seen_(std::make_unique<Reach>()) {}
Focus::~Focus() = default;

void Focus::gather(Reach& r) const {
    // The lists keep their memory from one frame to the next.
    r.nav.clear();
    r.keyed.clear();
    r.cancels.clear();
    r.bars.clear();
    r.targets.clear();
    r.all.clear();
    const Rect view = ui_.visibleArea();
    if (view.width <= 0) return;
    ui_.hitTargets(r.targets);
    // The notes of objects long gone would pile up over scene after scene: past a few thousand
    // they are all dropped and made again for what is on screen.
    if (kinds_.size() > 4096) kinds_.clear();
    auto reachable = [&](GameObject& o, const Rect& rect) {
        Vec2 c = centre(rect);
        return view.contains(c) && UiSystem::topmost(r.targets, c) == &o;
    };
    for (const HitTarget& t : r.targets) {
        GameObject& o = *t.object;
        if (std::find(r.all.begin(), r.all.end(), o.id()) != r.all.end()) continue;
        const Kind& kind = kinds_[o.id()];
        if (auto* b = kind.button.get(o); b && b->clickable() && reachable(o, b->worldRect())) {
            r.all.push_back(o.id());
            if (b->focusable) r.nav.push_back({&o, b->worldRect()});
            if (!b->keys.empty()) r.keyed.push_back(b);
            if (b->cancel) r.cancels.push_back(b);
        } else if (auto* f = kind.field.get(o);
                   f && f->isActiveAndEnabled() && reachable(o, f->worldRect())) {
            r.all.push_back(o.id());
            r.nav.push_back({&o, f->worldRect()});
        } else if (auto* s = kind.bar.get(o);
                   s && s->isActiveAndEnabled() && reachable(o, s->worldRect())) {
            r.all.push_back(o.id());
            r.bars.push_back(s);
        }
    }
    readingOrder(r.nav);
    auto deeper = [](auto* a, auto* b) { return a->depth > b->depth; };
    std::stable_sort(r.bars.begin(), r.bars.end(), deeper);
    std::stable_sort(r.cancels.begin(), r.cancels.end(),
                     [](Button* a, Button* b) { return a->hitDepth() > b->hitDepth(); });
}

std::vector<Focus::Candidate> Focus::candidates() const {
    Reach r;
    gather(r);
    return r.nav;
}

void Focus::snapshot() {
    // Only a key that goes down in this frame reads what was reachable before it, and the keys
    // stay as they are through a frame: in a frame without one there is nothing to keep.
    const Input& in = engine_.input();
    if (!in.anyButtonDown() && !in.backKeyDown()) {
        before_.clear();
        return;
    }
    gather(*seen_);
    before_.swap(seen_->all);
}

bool Focus::wasReachable(const GameObject* o) const {
    return o && std::find(before_.begin(), before_.end(), o->id()) != before_.end();
}

void Focus::setPointer(std::optional<Vec2> p) {
    pointerMoved_ = p != pointer_;
    pointer_ = p;
}

bool Focus::focus(GameObject* o) {
    for (const Candidate& c : candidates())
        if (c.object == o) {
            take(o);
            return true;
        }
    return false;
}

void Focus::take(GameObject* o) {
    focused_ = o;
    history_.push_back(o);
    if (history_.size() > kHistory) history_.erase(history_.begin());
}

void Focus::frame() {
    Reach& r = *now_;
    gather(r);
    // A page that came up after the last frame's focus step takes the focus before the keys.
    keepFocus(r);
    if (ui_.focusedField()) {
        // The back key ends the typing and leaves the page as it is.
        if (engine_.input().backKeyDown()) ui_.focus(nullptr);
    } else if (pressKeys(r)) {
        gather(r);  // a press may change the page
        keepFocus(r);
    }
    if (!ui_.focusedField()) move(r);
    showRings(r);
    pointerMoved_ = false;
}

// Keys that press buttons: a button's own keys, the back key, the activate key. True when
// something was pressed.
bool Focus::pressKeys(const Reach& r) {
    const Input& in = engine_.input();
    std::vector<Button*> pressed;
    auto reachableNow = [&](const GameObject* o) {
        return o && std::find(r.all.begin(), r.all.end(), o->id()) != r.all.end();
    };
    // Only what the player could reach before this frame and still can.
    auto press = [&](Button* b) {
        if (!b || !wasReachable(&b->gameObject()) || !reachableNow(&b->gameObject())) return;
        if (std::find(pressed.begin(), pressed.end(), b) != pressed.end()) return;
        pressed.push_back(b);
        b->click();
    };
    for (Button* b : r.keyed)
        if (anyDown(in, b->keys)) press(b);
    if (in.backKeyDown() && !r.cancels.empty()) press(r.cancels.front());
    if (in.buttonDown(nav::kActivate) && wasReachable(focused_.get()) &&
        reachableNow(focused_.get())) {
        if (auto* f = focused_->get<TextField>())
            ui_.focus(f);
        else
            press(focused_->get<Button>());
    }
    return !pressed.empty();
}

void Focus::keepFocus(const Reach& r) {
    auto reachable = [&](GameObject* o) {
        return std::any_of(r.nav.begin(), r.nav.end(),
                           [o](const Candidate& c) { return c.object == o; });
    };
    // A page that has just come up beside what has the focus (a notice) takes the focus to its
    // first step on; one that comes back when a page over it closes gets its own focus back.
    const bool stays = focused_ && reachable(focused_.get());
    std::vector<uint64_t>& now = navNow_;
    now.clear();
    for (const Candidate& c : r.nav) {
        now.push_back(c.object->id());
        auto* b = c.object->get<Button>();
        if (stays && b && b->isDefault &&
            std::find(lastNav_.begin(), lastNav_.end(), c.object->id()) == lastNav_.end())
            take(c.object);
    }
    lastNav_.swap(now);
    // The mouse takes the focus where it goes.
    if (pointer_ && pointerMoved_) {
        GameObject* under = UiSystem::topmost(r.targets, ui_.toWorld(*pointer_));
        if (under && under != focused_.get() && reachable(under)) take(under);
    }
    if (focused_ && reachable(focused_.get())) return;
    // Back to where the focus was on this page before, else the page's first button.
    for (auto it = history_.rbegin(); it != history_.rend(); ++it)
        if (reachable(it->get())) {
            focused_ = *it;
            return;
        }
    focused_ = {};
    for (const Candidate& c : r.nav)
        if (auto* b = c.object->get<Button>(); b && b->isDefault) focused_ = c.object;
    if (!focused_ && !r.nav.empty()) focused_ = r.nav.front().object;
}

void Focus::move(const Reach& r) {
    const Input& in = engine_.input();
    struct Dir {
        const char* button;
        Vec2 d;
    };
    static const Dir kDirs[] = {
        {nav::kUp, {0, 1}}, {nav::kDown, {0, -1}}, {nav::kLeft, {-1, 0}}, {nav::kRight, {1, 0}}};
    auto current = std::find_if(r.nav.begin(), r.nav.end(),
                                [&](const Candidate& c) { return c.object == focused_.get(); });
    bool arrowsFree = true;  // no arrow moved the focus: they may scroll
    if (current != r.nav.end()) {
        std::vector<Rect> rects;
        for (const Candidate& c : r.nav)
            rects.push_back(c.rect);
        const int from = int(current - r.nav.begin());
        for (const Dir& dir : kDirs) {
            if (!in.buttonDown(dir.button)) continue;
            if (int to = nearestThatWay(rects, from, dir.d); to >= 0) {
                take(r.nav[size_t(to)].object);
                if (dir.d.y != 0) arrowsFree = false;
            }
        }
        const bool forward = in.buttonDown(nav::kTab) && !in.buttonDown(nav::kTabBack);
        if ((forward || in.buttonDown(nav::kTabBack)) && r.nav.size() > 1) {
            long n = long(r.nav.size()), i = long(current - r.nav.begin());
            take(r.nav[size_t((i + (forward ? 1 : n - 1)) % n)].object);
        }
    }
    scroll(r, arrowsFree);
}

void Focus::scroll(const Reach& r, bool arrowsFree) {
    if (r.bars.empty()) return;
    const Input& in = engine_.input();
    ScrollBar* bar = r.bars.front();
    // Down, the wheel towards the player and Page Down move on through the content.
    float steps = float(in.buttonDown(nav::kWheelDown)) - float(in.buttonDown(nav::kWheelUp));
    if (arrowsFree) steps += float(in.buttonDown(nav::kDown)) - float(in.buttonDown(nav::kUp));
    if (steps != 0) bar->scrollSteps(steps);
    float pages = float(in.buttonDown(nav::kPageDown)) - float(in.buttonDown(nav::kPageUp));
    if (pages != 0) bar->scrollPages(pages);
}

GameObject* Focus::ringObject(ObjectRef& ref, const char* name) {
    if (!ref) {
        GameObject* o = engine_.createObject(name);
        auto& s = o->add<UISprite>();
        s.spriteName = kRing;
        ref = o;
    }
    return ref.get();
}

void Focus::showRings(const Reach& r) {
    auto place = [&](ObjectRef& ref, const char* name, GameObject* target, float alpha) {
        Button* b = target ? target->get<Button>() : nullptr;
        if (!target || (b && !b->ring)) {
            if (ref) ref->setActive(false);
            return;
        }
        Rect rect = b ? b->worldRect() : target->get<TextField>()->worldRect();
        GameObject* ring = ringObject(ref, name);
        ring->setActive(true);
        auto* s = ring->get<UISprite>();
        float w = rect.width + 2 * kRingMargin, h = rect.height + 2 * kRingMargin;
        s->spriteName = std::fabs(w / h - 1) < 0.25f ? kRoundRing : kRing;
        s->size = {w, h};
        s->depth = topDepth(*target) + 1;
        s->color.a = alpha;
        Vec2 c = centre(rect);
        ring->transform().setPosition({c.x, c.y, 0});
    };
    GameObject* focused = focused_.get();
    place(ring_, kRingObject, focused, 1);
    // The hover ring marks a button under the mouse that the focus does not rest on.
    GameObject* hover = nullptr;
    if (pointer_) {
        GameObject* under = UiSystem::topmost(r.targets, ui_.toWorld(*pointer_));
        auto* b = under ? under->get<Button>() : nullptr;
        if (b && b->clickable() && under != focused) hover = under;
    }
    place(hoverRing_, kHoverObject, hover, kHoverAlpha);
}

}  // namespace engine
