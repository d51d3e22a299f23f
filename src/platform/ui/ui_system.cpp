/*
 * Runs the UI's share of a frame: it places anchored objects, lets the key focus take its
 * snapshot, feeds typed text to the focused field and then handles touches. Touches find their
 * object through a list of hit rects in world units, built afresh for a look-up, so pixels are
 * converted by the UI camera first. A finger's object is remembered from touch down to release,
 * which is what ties drags and clicks to the place where they began. Without a UI camera nothing
 * can be hit and anchors stay where they are.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/core/registry.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/focus.h"
#include "platform/ui/key_bindings.h"
#include "platform/ui/panel_switch.h"
#include "platform/ui/scroll_bar.h"
#include "platform/ui/text_field.h"
#include "platform/ui/widgets.h"

namespace engine {

UiSystem::UiSystem(Engine& engine)
    : engine_(engine), focus_(std::make_unique<Focus>(engine, *this)) {}
UiSystem::~UiSystem() = default;

Camera* UiSystem::uiCamera() const {
    return Camera::find(engine_, Camera::Role::UI);
}

Rect UiSystem::visibleArea() const {
    Camera* cam = uiCamera();
    // The empty rect tells frame to leave the anchors alone.
    if (!cam) return {};
    const Screen& s = engine_.screen();
    float h = cam->viewHeight(), w = cam->viewWidth(s);
    Vec3 p = cam->transform().position();
    // The camera looks at the centre of the area, so half the size is taken off to reach the
    // bottom-left corner.
    return {p.x - w / 2, p.y - h / 2, w, h};
}

Vec2 UiSystem::toWorld(Vec2 pixel) const {
    Camera* cam = uiCamera();
    if (!cam) return pixel;
    Vec3 w = cam->screenToWorld(pixel, engine_.screen());
    return {w.x, w.y};
}

Vec2 UiSystem::toScreen(Vec2 world) const {
    Camera* cam = uiCamera();
    if (!cam) return world;
    return cam->worldToScreen({world.x, world.y, 0}, engine_.screen());
}

std::vector<HitTarget> UiSystem::hitTargets() const {
    std::vector<HitTarget> out;
    hitTargets(out);
    return out;
}

namespace {
// The enabled components of one kind, read in place (no copy of the engine's list).
template <class T, class F>
void eachEnabled(const Engine& engine, F&& f) {
    for (Component* c : engine.enabledOfType(typeid(T)))
        f(static_cast<T*>(c));
}
}  // namespace

void UiSystem::hitTargets(std::vector<HitTarget>& out) const {
    // The enabled components of each kind, then in load order, as a walk of the objects would
    // meet them (ties go to the later one). A scroll bar's two rects share its order: the
    // running count keeps them in the order they were found.
    auto& found = foundScratch_;
    // Clearing keeps the capacity, so later calls can reuse the memory. Because the list is
    // shared, hitTargets must not be entered again while it is being filled.
    found.clear();
    auto add = [&](const Component* c, Rect r, int depth) {
        // The list's size before the push serves as the sequence number. The target's object is
        // the component's own, so a touch on a drag area is reported as a touch on its scroll bar.
        found.push_back({c->order(), found.size(), {&c->gameObject(), r, depth}});
    };
    eachEnabled<Button>(engine_, [&](Button* b) {
        if (b->isEnabled) add(b, b->worldRect(), b->hitDepth());
    });
    eachEnabled<ScrollBar>(engine_, [&](ScrollBar* s) {
        add(s, s->worldRect(), s->depth);
        if (GameObject* area = s->dragArea; area && area->activeInHierarchy())
            add(s, s->dragRect(), s->depth);
    });
    eachEnabled<TextField>(engine_, [&](TextField* f) { add(f, f->worldRect(), f->depth); });
    auto blocking = [&](auto* w) {
        if (w->blocksInput) add(w, w->worldRect(), w->depth);
    };
    eachEnabled<UISprite>(engine_, blocking);
    eachEnabled<Label>(engine_, blocking);
    eachEnabled<ProgressBar>(engine_, blocking);
    // std::sort does not keep equal elements in place, so seq settles ties between rects of the
    // same order.
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        return a.order != b.order ? a.order < b.order : a.seq < b.seq;
    });
    out.clear();
    for (const Found& f : found)
        out.push_back(f.target);
}

GameObject* UiSystem::topmost(const std::vector<HitTarget>& targets, Vec2 p) {
    GameObject* best = nullptr;
    // Not compared while best is null, so a target with a negative depth can still win.
    int bestDepth = 0;
    for (const HitTarget& t : targets) {
        if (!t.rect.contains(p)) continue;
        // Ties go to the later object, which is drawn on top.
        if (!best || t.depth >= bestDepth) best = t.object, bestDepth = t.depth;
    }
    return best;
}

GameObject* UiSystem::hit(Vec2 pixel) const {
    if (!uiCamera()) return nullptr;
    return topmost(hitTargets(), toWorld(pixel));
}

GameObject* UiSystem::pressed(int finger) const {
    auto it = pressed_.find(finger);
    return it == pressed_.end() ? nullptr : it->second.get();
}

void UiSystem::frame() {
    Rect area = visibleArea();
    // A width of 0 means there is no UI camera.
    if (area.width > 0) {
        // In load order, as a walk of the objects would meet them.
        auto& anchors = anchorScratch_;
        const auto& enabled = engine_.enabledOfType(typeid(Anchor));
        // Copied before sorting, so the engine's own list keeps its order. The enabled state is
        // checked again in the loop, just before an anchor is applied.
        anchors.assign(enabled.begin(), enabled.end());
        std::sort(anchors.begin(), anchors.end(),
                  [](const Component* a, const Component* b) { return a->order() < b->order(); });
        for (auto* c : anchors)
            if (auto* a = static_cast<Anchor*>(c); a->isActiveAndEnabled()) a->apply(area);
    }
    // What the keys may reach is what the player saw before this frame's touches and updates.
    focus_->snapshot();
    // Keys go to the field that has the focus; it keeps it until a touch lands elsewhere, Enter
    // hands the text in or the back key ends the typing.
    TextField* field = focusedField();
    // The object still has the focus but its field can no longer take keys, for example because
    // its page was hidden. Letting go here also hides the caret.
    if (!field && focused_) focus(nullptr);
    if (field) {
        const auto& in = engine_.input();
        // Text goes in before the edit keys, so an Enter from the same frame submits what was
        // typed with it.
        if (!in.typedText().empty()) field->type(in.typedText());
        for (EditKey k : in.editKeys()) {
            field->edit(k);
            // The submit handlers have already run inside edit. Edit keys after the Enter are
            // dropped, so they cannot change text that was handed in.
            if (k == EditKey::Enter) {
                focus(nullptr);
                break;
            }
        }
    }
    // Asked again because an Enter or a handler may have ended the focus. The caret shows for the
    // first 0.55 of each second, in unscaled time so that it does not depend on the game's time
    // scale.
    if (TextField* f = focusedField())
        f->showCaret(std::fmod(engine_.time().unscaledTime, 1.0) < 0.55);
    const auto& touches = engine_.input().touches();
    if (touches.empty()) return;
    Camera* cam = uiCamera();
    for (const Touch& t : touches) {
        switch (t.phase) {
            case TouchPhase::Began: {
                GameObject* o = hit(t.position);
                // Stored even when nothing was hit; pressed then returns null and the finger's
                // later phases do nothing.
                pressed_[t.fingerId] = o;
                if (auto* b = o ? o->get<Button>() : nullptr) b->setPressedLook(true);
                // Just finger 0 moves the text focus. Landing on anything but a text field takes
                // the focus away.
                if (t.fingerId == 0) focus(o ? o->get<TextField>() : nullptr);
                break;
            }
            case TouchPhase::Moved: {
                // The object from touch down, not the one under the finger now, so a drag goes on
                // after the finger leaves the bar.
                GameObject* o = pressed(t.fingerId);
                auto* bar = o ? o->get<ScrollBar>() : nullptr;
                if (bar && cam && bar->isActiveAndEnabled()) {
                    // Pixels to UI units: a view height of 720 on a screen 1080 pixels high gives
                    // 2/3, so a move of 30 pixels is 20 units.
                    float unitsPerPixel = cam->viewHeight() / float(engine_.screen().height);
                    Vec2 d = t.deltaPosition * unitsPerPixel;
                    // On its text the content follows the finger; on the bar, the thumb does.
                    if (bar->worldRect().contains(toWorld(t.position - t.deltaPosition)))
                        bar->drag(d);
                    else
                        bar->dragContent(d);
                }
                break;
            }
            case TouchPhase::Ended: {
                GameObject* o = pressed(t.fingerId);
                // Forgotten before the click runs, so a handler that asks for this finger's object
                // gets null.
                pressed_.erase(t.fingerId);
                auto* b = o ? o->get<Button>() : nullptr;
                // Comes before the hit check, so a button also loses its pressed look when the
                // finger is lifted elsewhere.
                if (b) b->setPressedLook(false);
                // The hit is looked up afresh, so a button that was covered or hidden during the
                // touch gets no click.
                if (!o || hit(t.position) != o) break;
                if (b && b->clickable()) b->click();
                break;
            }
            // Ends the press like a release, but without a click.
            case TouchPhase::Canceled:
                if (auto* b = pressed(t.fingerId) ? pressed(t.fingerId)->get<Button>() : nullptr)
                    b->setPressedLook(false);
                pressed_.erase(t.fingerId);
                break;
            case TouchPhase::Stationary:
                break;
        }
    }
}

void UiSystem::focus(TextField* f) {
    // The old field is told first, which hides its caret. Giving the focus to the field that
    // already has it skips this step.
    if (auto* old = focused_.get() ? focused_->get<TextField>() : nullptr; old && old != f)
        old->setFocus(false);
    focused_ = f ? &f->gameObject() : nullptr;
    if (f) f->setFocus(true);
}

// The remembered object is not enough: its field must also still hold its own focus flag and be
// active and enabled, or the result is null.
TextField* UiSystem::focusedField() const {
    auto* o = focused_.get();
    auto* f = o ? o->get<TextField>() : nullptr;
    return f && f->focused() && f->isActiveAndEnabled() ? f : nullptr;
}

void attachUi(Engine& engine) {
    auto ui = std::make_shared<UiSystem>(engine);
    engine.provide<UiSystem>(ui);
    engine.provide<KeyBindings>(std::make_shared<KeyBindings>(engine));
    UiSystem* raw = ui.get();
    // Touches and typing are handled before the updates, so these see their results in the same
    // frame; the key focus runs after the updates.
    engine.addHook(Phase::BeforeUpdate, [raw] { raw->frame(); });
    engine.addHook(Phase::AfterUpdate, [raw] { raw->keyFocus().frame(); });
}

// Makes the component types known under the names given here, so it must run before anything
// creates them by name.
void registerUiComponents() {
    auto& r = Registry::instance();
    r.add<Label>("Label");
    r.add<UISprite>("UISprite");
    r.add<ProgressBar>("ProgressBar");
    r.add<Button>("Button");
    r.add<ScrollBar>("ScrollBar");
    r.add<Anchor>("Anchor");
    r.add<PanelSwitch>("PanelSwitch");
    r.add<TextField>("TextField");
}

}  // namespace engine
