#include "platform/ui/ui_system.h"

#include <algorithm>
#include <memory>

#include "platform/core/registry.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/panel_switch.h"
#include "platform/ui/scroll_bar.h"
#include "platform/ui/text_field.h"
#include "platform/ui/widgets.h"

namespace engine {

Camera* UiSystem::uiCamera() const {
    return Camera::find(engine_, Camera::Role::UI);
}

Rect UiSystem::visibleArea() const {
    Camera* cam = uiCamera();
    if (!cam) return {};
    const Screen& s = engine_.screen();
    float h = cam->viewHeight(), w = cam->viewWidth(s);
    Vec3 p = cam->transform().position();
    return {p.x - w / 2, p.y - h / 2, w, h};
}

GameObject* UiSystem::hit(Vec2 pixel) const {
    Camera* cam = uiCamera();
    if (!cam) return nullptr;
    Vec3 w = cam->screenToWorld(pixel, engine_.screen());
    Vec2 p{w.x, w.y};
    GameObject* best = nullptr;
    int bestDepth = 0;
    auto consider = [&](GameObject* o, const Rect& r, int depth) {
        if (!r.contains(p)) return;
        // Ties go to the later object, which is drawn on top.
        if (!best || depth >= bestDepth) best = o, bestDepth = depth;
    };
    for (auto& o : engine_.objects()) {
        if (!o->activeInHierarchy()) continue;
        for (auto& c : o->components()) {
            if (!c->enabled()) continue;
            if (auto* b = dynamic_cast<Button*>(c.get())) {
                if (b->isEnabled) consider(o.get(), b->worldRect(), b->hitDepth());
            } else if (auto* s = dynamic_cast<ScrollBar*>(c.get())) {
                consider(o.get(), s->worldRect(), s->depth);
            } else if (auto* f = dynamic_cast<TextField*>(c.get())) {
                consider(o.get(), f->worldRect(), f->depth);
            } else if (auto* wd = dynamic_cast<Widget*>(c.get()); wd && wd->blocksInput) {
                consider(o.get(), wd->worldRect(), wd->depth);
            }
        }
    }
    return best;
}

void UiSystem::frame() {
    Rect area = visibleArea();
    if (area.width > 0) {
        // In load order, as a walk of the objects would meet them.
        std::vector<Anchor*> anchors = engine_.enabledOfType<Anchor>();
        std::sort(anchors.begin(), anchors.end(),
                  [](const Anchor* a, const Anchor* b) { return a->order() < b->order(); });
        for (auto* a : anchors)
            if (a->isActiveAndEnabled()) a->apply(area);
    }
    // Keys go to the field that has the focus; it keeps it until a touch lands elsewhere.
    TextField* field = focused_.get() ? focused_->get<TextField>() : nullptr;
    if (field && !field->isActiveAndEnabled()) {
        field->setFocus(false);
        field = nullptr;
        focused_ = {};
    }
    if (field) {
        const auto& in = engine_.input();
        if (!in.typedText().empty()) field->type(in.typedText());
        for (EditKey k : in.editKeys())
            field->edit(k);
    }
    const auto& touches = engine_.input().touches();
    if (touches.empty()) return;
    Camera* cam = uiCamera();
    for (const Touch& t : touches) {
        switch (t.phase) {
            case TouchPhase::Began: {
                GameObject* o = hit(t.position);
                pressed_[t.fingerId] = o;
                if (t.fingerId == 0) focus(o ? o->get<TextField>() : nullptr);
                break;
            }
            case TouchPhase::Moved: {
                GameObject* o = pressed_[t.fingerId].get();
                auto* bar = o ? o->get<ScrollBar>() : nullptr;
                if (bar && cam && bar->isActiveAndEnabled()) {
                    float unitsPerPixel = cam->viewHeight() / float(engine_.screen().height);
                    bar->drag(t.deltaPosition * unitsPerPixel);
                }
                break;
            }
            case TouchPhase::Ended: {
                GameObject* o = pressed_[t.fingerId].get();
                pressed_.erase(t.fingerId);
                if (!o || hit(t.position) != o) break;
                if (auto* b = o->get<Button>(); b && b->clickable()) b->click();
                break;
            }
            case TouchPhase::Canceled:
                pressed_.erase(t.fingerId);
                break;
            case TouchPhase::Stationary:
                break;
        }
    }
}

void UiSystem::focus(TextField* f) {
    if (auto* old = focused_.get() ? focused_->get<TextField>() : nullptr; old && old != f)
        old->setFocus(false);
    focused_ = f ? &f->gameObject() : nullptr;
    if (f) f->setFocus(true);
}

TextField* UiSystem::focusedField() const {
    auto* o = focused_.get();
    auto* f = o ? o->get<TextField>() : nullptr;
    return f && f->focused() && f->isActiveAndEnabled() ? f : nullptr;
}

void attachUi(Engine& engine) {
    auto ui = std::make_shared<UiSystem>(engine);
    engine.provide<UiSystem>(ui);
    UiSystem* raw = ui.get();
    engine.addHook(Phase::BeforeUpdate, [raw] { raw->frame(); });
}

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
