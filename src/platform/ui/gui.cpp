/*
 * Collects the textures and buttons of one pass into a list and tells each button call whether it
 * was pressed. begin opens the pass: it sets the last pass's buttons aside, reads touch 0 and lets
 * the keys choose a button, all before the first button call. A button is known by its place in
 * the order of calls, so the touch and focus kept between passes fit only while that order stays
 * the same.
 */
#include "platform/ui/gui.h"

#include <cmath>

#include "platform/ui/focus.h"

namespace engine {

namespace {
constexpr float kRingMargin = 8;  // pixels around a focused button
}  // namespace

void Gui::begin(int w, int h, const Input& input) {
    // Copied before items_ is cleared, because the keys need rects and cancel marks that this pass
    // has yet to supply.
    std::vector<Item> last;
    for (auto& it : items_)
        if (it.kind == Item::Kind::Button) last.push_back(it);
    width_ = w, height_ = h;
    items_.clear();
    nextId_ = 0;
    began_ = ended_ = false;
    color = {};
    skin.clear();
    for (auto& t : input.touches()) {
        if (t.fingerId != 0) continue;
        // Touches count y from the bottom: at height 600, a touch at y 100 lands at 500.
        touch_ = {t.position.x, float(h) - t.position.y};
        began_ = t.phase == TouchPhase::Began;
        ended_ = t.phase == TouchPhase::Ended;
        if (began_) hot_ = -1;
    }
    keys(input, last);
}

void Gui::keys(const Input& in, const std::vector<Item>& last) {
    keyPress_ = -1;
    if (last.empty()) {
        focus_ = -1;  // a new prompt takes the keys from its second pass on
        return;
    }
    const int n = int(last.size());
    // A prompt's focus starts on its way back, the safe one.
    if (focus_ < 0 || focus_ >= n) {
        focus_ = 0;
        for (int i = 0; i < n; ++i)
            if (last[size_t(i)].cancel) focus_ = i;
    }
    // The arrows go to the nearest button that way (screen y grows downward).
    struct Dir {
        const char* button;
        Vec2 d;
    };
    static const Dir kDirs[] = {
        {nav::kUp, {0, -1}}, {nav::kDown, {0, 1}}, {nav::kLeft, {-1, 0}}, {nav::kRight, {1, 0}}};
    std::vector<Rect> rects;
    // Same order as last, so the index nearestThatWay returns is a button id.
    for (auto& it : last)
        rects.push_back(it.rect);
    for (const Dir& dir : kDirs)
        if (in.buttonDown(dir.button))
            if (int to = nearestThatWay(rects, focus_, dir.d); to >= 0) focus_ = to;
    // Stepping back adds n - 1 to stay clear of negatives: from 0 of 3, (0 + 2) % 3 is 2.
    if (in.buttonDown(nav::kTab))
        focus_ = (focus_ + (in.buttonDown(nav::kTabBack) ? n - 1 : 1)) % n;
    if (in.buttonDown(nav::kActivate)) keyPress_ = focus_;
    // Comes after the activate key, so the back key wins when both go down.
    if (in.backKeyDown())
        for (int i = 0; i < n; ++i)
            if (last[size_t(i)].cancel) keyPress_ = i;
}

void Gui::drawTexture(Rect r, const std::string& texture) {
    items_.push_back({Item::Kind::Texture, r, texture, "", color});
}

bool Gui::button(Rect r, const std::string& texture, const std::string& caption, bool cancel) {
    int id = nextId_++;
    items_.push_back({Item::Kind::Button, r, texture, caption, color, cancel});
    if (id == focus_) {
        Color tint = color;
        tint.a = 1;
        // Added as a texture, so the next pass does not count the ring as a button.
        items_.push_back({Item::Kind::Texture,
                          {r.x - kRingMargin, r.y - kRingMargin, r.width + 2 * kRingMargin,
                           r.height + 2 * kRingMargin},
                          Focus::kRing,
                          "",
                          tint});
    }
    bool inside = r.contains(touch_);
    // Where buttons overlap, the one called last takes the touch.
    if (began_ && inside) hot_ = id;
    if (ended_ && hot_ == id) {
        hot_ = -1;
        return inside;
    }
    return id == keyPress_;
}

Vec2 Gui::textureSize(const std::string& name) const {
    return sizes_ ? sizes_(name) : Vec2{128, 64};
}

}  // namespace engine
