/*
 * Sorts components into the kinds the renderer draws. A lookup tries the entry found last, then
 * searches the classes met so far, and only for a new class runs the chain of casts and remembers
 * its answer.
 */
#include "platform/sdl/drawn_kind.h"

#include "platform/core/component.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/scroll_bar.h"
#include "platform/ui/widgets.h"

namespace engine::sdl {

namespace {
DrawnKind kindOf(const Component& c) {
    if (dynamic_cast<const Camera*>(&c)) return DrawnKind::Camera;
    if (dynamic_cast<const SpriteRenderer*>(&c)) return DrawnKind::Sprite;
    if (dynamic_cast<const Widget*>(&c)) {
        if (dynamic_cast<const UISprite*>(&c)) return DrawnKind::UISprite;
        if (dynamic_cast<const ProgressBar*>(&c)) return DrawnKind::ProgressBar;
        if (dynamic_cast<const Label*>(&c)) return DrawnKind::Label;
        return DrawnKind::OtherWidget;
    }
    if (dynamic_cast<const ScrollBar*>(&c)) return DrawnKind::ScrollBar;
    return DrawnKind::None;
}
}  // namespace

DrawnKind DrawnKinds::of(const Component& c) {
    const std::type_info* t = &typeid(c);
    // Components of one class often come one after another (an object's sprite, the next one's).
    if (last_ < known_.size() && known_[last_].first == t) return known_[last_].second;
    for (size_t i = 0; i < known_.size(); ++i)
        if (known_[i].first == t) return known_[last_ = i].second;
    // None is stored too, so classes that are not drawn also go through the casts just once. The
    // entry is appended, which keeps earlier indices, and so last_, valid.
    known_.emplace_back(t, kindOf(c));
    last_ = known_.size() - 1;
    return known_.back().second;
}

}  // namespace engine::sdl
