#pragma once
// The desktop ad networks' ads on screen, drawn over the game: a banner strip at the bottom or
// top centre that keeps clear of the game's buttons, an interstitial card that can be
// closed once it has shown for 3 s, and a rewarded "video" with its countdown and a skip button
// that forfeits the reward. While a full-screen ad is up it takes every click and key, so the
// game beneath sees none of them: a click on the close, skip or call-to-action button, Escape,
// Backspace or the gamepad's B or Back (close, or skip a running video).

#include <SDL2/SDL.h>

#include <span>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/sdl/input_mapper.h"

namespace engine {
class Engine;
}
namespace engine::adsdk {
class DesktopAds;
}

namespace engine::sdl {

class Overlay;

struct AdLayout {
    // Sizes in UI units (a screen is 720 high); pixels are units * height / 720.
    static constexpr float kBannerWidth = 728, kBannerHeight = 90;
    static constexpr float kMargin = 8;       // from the screen's sides
    static constexpr float kCrowded = 0.35f;  // an edge that leaves less of the banner than this

    // The banner strip, centred at the bottom or the top: as large as 728 x 90 units allow,
    // and smaller where it would meet one of the buttons in keepClear (none fits: width 0).
    // An edge crowded with buttons gives the banner to the other edge when that has more room.
    Rect banner(bool top, std::span<const Rect> keepClear = {}) const;
    Rect strip(bool top, std::span<const Rect> keepClear) const;
    Rect card() const;
    Rect closeButton() const;   // the card's corner
    Rect actionButton() const;  // "Learn more"
    float unit() const { return height / 720.0f; }

    float width = 1280, height = 720;  // the screen in pixels, y down
};

// The buttons the game has on screen now, in pixels (y down), tap areas over the whole screen
// left out: what a banner must keep clear of.
std::vector<Rect> buttonRects(Engine& engine);

class AdView {
  public:
    // Draws over what the game drew; the banner keeps clear of the game's buttons.
    void draw(Overlay& overlay, const adsdk::DesktopAds& ads, Engine& engine);
    // True when the event was the ad's (the game must not see it).
    bool handleEvent(const SDL_Event& ev, adsdk::DesktopAds& ads,
                     const InputMapper::Geometry& geometry);

  private:
    void drawBanner(Overlay& o, const adsdk::DesktopAds& ads, Rect r);
    void drawCard(Overlay& o, const adsdk::DesktopAds& ads, const AdLayout& l);
    bool click(Vec2 at, adsdk::DesktopAds& ads, const AdLayout& l);
    bool back(adsdk::DesktopAds& ads);

    Rect banner_;               // where the banner was drawn last; empty without one
    bool pressed_ = false;      // a press began on an ad, so its release is the ad's too
    bool gamePressed_ = false;  // a press began in the game
};

}  // namespace engine::sdl
