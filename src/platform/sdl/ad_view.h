#pragma once
// The desktop ad networks' ads on screen, drawn over the game: a banner strip at the bottom or
// top centre that keeps clear of the HUD's corner buttons, an interstitial card that can be
// closed once it has shown for 3 s, and a rewarded "video" with its countdown and a skip button
// that forfeits the reward. While a full-screen ad is up it takes every click and key, so the
// game beneath sees none of them: a click on the close, skip or call-to-action button, Escape,
// Backspace or the gamepad's B or Back (close, or skip a running video).

#include <SDL2/SDL.h>

#include <string>

#include "platform/core/math.h"
#include "platform/sdl/input_mapper.h"

namespace engine::adsdk {
class DesktopAds;
}

namespace engine::sdl {

class Overlay;

struct AdLayout {
    // Sizes in UI units (a screen is 720 high); pixels are units * height / 720.
    static constexpr float kBannerWidth = 728, kBannerHeight = 90;
    // The HUD's buttons sit in the corners: the menu's privacy and fold buttons and the fire
    // button at the bottom, the pause button at the top.
    static constexpr float kBottomCornerReserve = 280, kTopCornerReserve = 130;

    Rect banner(bool top) const;
    Rect card() const;
    Rect closeButton() const;   // the card's corner
    Rect actionButton() const;  // "Learn more"
    float unit() const { return height / 720.0f; }

    float width = 1280, height = 720;  // the screen in pixels, y down
};

class AdView {
  public:
    void draw(Overlay& overlay, const adsdk::DesktopAds& ads, int screenWidth, int screenHeight);
    // True when the event was the ad's (the game must not see it).
    bool handleEvent(const SDL_Event& ev, adsdk::DesktopAds& ads,
                     const InputMapper::Geometry& geometry);

  private:
    void drawBanner(Overlay& o, const adsdk::DesktopAds& ads, const AdLayout& l);
    void drawCard(Overlay& o, const adsdk::DesktopAds& ads, const AdLayout& l);
    bool click(Vec2 at, adsdk::DesktopAds& ads, const AdLayout& l);
    bool back(adsdk::DesktopAds& ads);

    bool pressed_ = false;      // a press began on an ad, so its release is the ad's too
    bool gamePressed_ = false;  // a press began in the game
};

}  // namespace engine::sdl
