#include "platform/ui/gui.h"

namespace engine {

void Gui::begin(int w, int h, const Input& input) {
    width_ = w, height_ = h;
    items_.clear();
    nextId_ = 0;
    began_ = ended_ = false;
    color = {};
    skin.clear();
    for (auto& t : input.touches()) {
        if (t.fingerId != 0) continue;
        touch_ = {t.position.x, float(h) - t.position.y};
        began_ = t.phase == TouchPhase::Began;
        ended_ = t.phase == TouchPhase::Ended;
        if (began_) hot_ = -1;
    }
}

void Gui::drawTexture(Rect r, const std::string& texture) {
    items_.push_back({Item::Kind::Texture, r, texture, "", color});
}

bool Gui::button(Rect r, const std::string& texture, const std::string& caption) {
    int id = nextId_++;
    items_.push_back({Item::Kind::Button, r, texture, caption, color});
    bool inside = r.contains(touch_);
    if (began_ && inside) hot_ = id;
    if (ended_ && hot_ == id) {
        hot_ = -1;
        return inside;
    }
    return false;
}

Vec2 Gui::textureSize(const std::string& name) const {
    return sizes_ ? sizes_(name) : Vec2{128, 64};
}

}  // namespace engine
