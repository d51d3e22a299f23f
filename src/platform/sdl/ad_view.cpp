/*
 * Draws the desktop ads over the game and decides which input belongs to them. AdLayout places the
 * banner, the card and its buttons in drawable pixels with y growing downward, and drawing and
 * clicking both take their places from it. The banner's place also depends on the game's buttons,
 * so draw stores it in banner_ and input is tested against the banner as last drawn. A full-screen
 * card keeps nearly all input from the game, while a banner takes only what lands on it.
 */
#include "platform/sdl/ad_view.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/adsdk/desktop_ads.h"
#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/sdl/overlay.h"
#include "platform/ui/button.h"

namespace engine::sdl {

namespace {
constexpr Color kDim{0.05f, 0.06f, 0.12f, 0.88f};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kShadow{0, 0, 0, 0.35f};
// In layout units: card() multiplies them by unit() and limits them to the screen.
constexpr float kCardWidth = 900, kCardHeight = 560;
constexpr float kTwoPi = 6.2831853f;

bool inside(Rect r, Vec2 p) {
    return r.contains(p);
}

Color darker(Color c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}

// A button face: a shadow, the face, a lighter top half.
void face(Overlay& o, Rect r, Color c, float u) {
    o.fillRect({r.x + 3 * u, r.y + 5 * u, r.width, r.height}, kShadow);
    o.fillRect(r, c);
    o.fillRect({r.x, r.y, r.width, r.height * 0.45f}, {1, 1, 1, 0.18f});
}
}  // namespace

Rect AdLayout::banner(bool top, std::span<const Rect> keepClear) const {
    const Rect asked = strip(top, keepClear);
    // The width the banner would have with no button in its way, against which crowding is judged.
    const float full = std::min(kBannerWidth * unit(), width - 2 * kMargin * unit());
    if (asked.width >= full * kCrowded) return asked;
    // The asked edge is crowded with buttons (the menu's folded-out row): the other edge, when
    // it has more room.
    const Rect other = strip(!top, keepClear);
    // On equal widths the asked edge wins.
    return other.width > asked.width ? other : asked;
}

Rect AdLayout::strip(bool top, std::span<const Rect> keepClear) const {
    const float u = unit();
    const float cx = width / 2;
    // Half the width is tracked because the strip stays centred: a button on one side narrows
    // both.
    float half = std::max(0.0f, std::min(kBannerWidth * u, width - 2 * kMargin * u) / 2);
    // A narrower strip is also lower, so a button it met may be clear of it now: again until
    // nothing narrows it further.
    for (int pass = 0; pass < 8 && half > 0; ++pass) {
        // The height follows from the width, so the banner keeps its proportions however narrow it
        // gets.
        const float h = 2 * half * kBannerHeight / kBannerWidth;
        const float y0 = top ? 0 : height - h, y1 = y0 + h;
        float limit = half;
        for (const Rect& b : keepClear) {
            // Buttons that only share an edge with the band do not count as meeting it.
            if (b.y >= y1 || b.y + b.height <= y0) continue;  // beside the band
            // With the centre at 500 and half at 300, a button starting at x 700 lowers the limit
            // to 200, and the strip then spans 300 to 700.
            if (b.x >= cx)
                limit = std::min(limit, b.x - cx);
            else if (b.x + b.width <= cx)
                limit = std::min(limit, cx - (b.x + b.width));
            else
                limit = 0;  // a button across the middle leaves no room
        }
        // Rounded down to whole pixels, so rounding never pushes the strip into a button.
        limit = std::max(0.0f, std::floor(limit));
        if (limit >= half) break;
        half = limit;
    }
    const float w = 2 * half, h = w * kBannerHeight / kBannerWidth;
    return {cx - half, top ? 0 : height - h, w, h};
}

// The screen rectangles of the buttons that can be clicked now, for the banner to keep clear of.
// Without a UI camera there are none, and the banner gets its full width.
std::vector<Rect> buttonRects(Engine& e) {
    std::vector<Rect> out;
    auto* cam = Camera::find(e, Camera::Role::UI);
    if (!cam) return out;
    const Screen& s = e.screen();
    for (auto& o : e.objects()) {
        if (!o->activeInHierarchy()) continue;
        auto* b = o->get<Button>();
        if (!b || !b->clickable()) continue;
        const Rect r = b->worldRect();
        const Vec2 a = cam->worldToScreen({r.x, r.y, 0}, s);
        const Vec2 c = cam->worldToScreen({r.x + r.width, r.y + r.height, 0}, s);
        // The camera's pixels grow upward and the overlay's downward, so the upper edge becomes
        // the top. On a 720-pixel screen a button from y 100 to 160 gets y 560 and height 60.
        const Rect px{std::min(a.x, c.x), float(s.height) - std::max(a.y, c.y),
                      std::fabs(c.x - a.x), std::fabs(c.y - a.y)};
        // A button covering the whole screen would leave the banner no room at either edge, so it
        // is ignored.
        if (px.width >= float(s.width) && px.height >= float(s.height)) continue;
        out.push_back(px);
    }
    return out;
}

Rect AdLayout::card() const {
    const float u = unit();
    // On a small screen the card shrinks to 92% of the width and 90% of the height, each on its
    // own, so its proportions may change.
    const float w = std::min(kCardWidth * u, width * 0.92f);
    const float h = std::min(kCardHeight * u, height * 0.9f);
    return {(width - w) / 2, (height - h) / 2, w, h};
}

Rect AdLayout::closeButton() const {
    const Rect c = card();
    const float s = 72 * unit();
    return {c.x + c.width - s - 14 * unit(), c.y + 14 * unit(), s, s};
}

Rect AdLayout::actionButton() const {
    const Rect c = card();
    const float u = unit();
    const float w = std::min(340 * u, c.width * 0.6f), h = 84 * u;
    return {c.x + (c.width - w) / 2, c.y + c.height - h - 40 * u, w, h};
}

void AdView::draw(Overlay& o, const adsdk::DesktopAds& ads, Engine& engine) {
    AdLayout l{float(engine.screen().width), float(engine.screen().height)};
    // Cleared on every draw, so a banner that is gone cannot be hit at its old place.
    banner_ = {};
    if (auto& b = ads.screen().banner()) {
        // Measured anew each time, because buttons appear, move and go while a banner is up.
        const std::vector<Rect> buttons = buttonRects(engine);
        banner_ = l.banner(b->top, buttons);
        if (banner_.width >= 1) drawBanner(o, ads, banner_);
    }
    // Drawn after the banner, so the card and its dim lie over it.
    if (ads.screen().fullscreen()) drawCard(o, ads, l);
}

void AdView::drawBanner(Overlay& o, const adsdk::DesktopAds& ads, Rect r) {
    const auto& c = ads.screen().banner()->fill.creative;
    const float pad = r.height * 0.1f;
    o.fillRect(r, darker(c.background, 0.6f));
    // The inset leaves a darker frame of 4% of the height: 4 pixels on a banner 100 high.
    o.fillRect({r.x + pad * 0.4f, r.y + pad * 0.4f, r.width - pad * 0.8f, r.height - pad * 0.8f},
               c.background);
    const Rect badge{r.x + pad, r.y + pad, r.height * 0.5f, r.height * 0.32f};
    o.fillRect(badge, c.accent);
    o.drawText(badge, "Ad", badge.height * 0.8f, c.background);
    const float textX = badge.x + badge.width + pad;
    // Both text lines end at 62% of the banner's width, wherever they start, which keeps them off
    // the button at 68%.
    o.drawText({textX, r.y + pad * 0.5f, r.width * 0.62f - textX + r.x, r.height * 0.5f}, c.title,
               r.height * 0.38f, c.foreground, TextAlign::Left);
    o.drawText({textX, r.y + r.height * 0.5f, r.width * 0.62f - textX + r.x, r.height * 0.42f},
               c.text, r.height * 0.22f, c.foreground, TextAlign::Left);
    if (!c.click.empty()) {
        const Rect cta{r.x + r.width * 0.68f, r.y + r.height * 0.22f, r.width * 0.28f,
                       r.height * 0.56f};
        o.fillRect(cta, c.accent);
        o.drawText(cta, "Open", cta.height * 0.5f, c.background);
    }
}

void AdView::drawCard(Overlay& o, const adsdk::DesktopAds& ads, const AdLayout& l) {
    const auto& screen = ads.screen();
    const auto& ad = *screen.fullscreen();
    const auto& c = ad.fill.creative;
    const double now = ads.now();
    const float u = l.unit();
    const float t = float(screen.shownFor(now));
    o.fillRect({0, 0, l.width, l.height}, kDim);
    const Rect card = l.card();
    o.fillRect({card.x + 6 * u, card.y + 10 * u, card.width, card.height}, kShadow);
    o.fillRect(card, c.background);

    if (screen.rewarded()) {
        // The "video": coins drifting across the card while it runs.
        if (!ad.completed)
            for (int i = 0; i < 9; ++i) {
                float phase = float(i) / 9;
                // Coins start a ninth of the way apart, drift at 0.05 to 0.07 of the way per
                // second and wrap round. Coin 3 starts at 0.33 and is at 0.83 after 10 seconds.
                float x = std::fmod(phase + t * (0.05f + 0.01f * float(i % 3)), 1.0f);
                // Stays between 0.2 and 0.8, with one full wave every 4 seconds.
                float y = 0.5f + 0.3f * std::sin(kTwoPi * (phase * 2 + t * 0.25f));
                float s = (40 + 16 * float(i % 4)) * u;
                o.drawTexture(
                    {card.x + x * (card.width - s), card.y + y * (card.height - s) * 0.8f, s, s},
                    "coin_icon", {1, 1, 1, 0.7f});
            }
        const float total = float(c.duration);
        const float left = float(screen.videoLeft(now));
        const Rect bar{card.x + 40 * u, card.y + card.height - 34 * u, card.width - 80 * u, 12 * u};
        o.fillRect(bar, darker(c.background, 0.6f));
        // The bar fills as time runs out: 15 seconds left of 20 fill a quarter. The clamp holds it
        // inside its frame.
        o.fillRect({bar.x, bar.y, bar.width * std::clamp(1 - left / total, 0.0f, 1.0f), bar.height},
                   c.accent);
        const std::string status =
            ad.completed ? "Reward earned!"
                         : "Reward in " + std::to_string(int(std::ceil(left - 1e-4f))) + " s";
        o.drawText({card.x, card.y + card.height - 190 * u, card.width, 56 * u}, status, 40 * u,
                   ad.completed ? c.accent : c.foreground);
    }

    o.drawText({card.x + 40 * u, card.y + 90 * u, card.width - 80 * u, 110 * u}, c.title, 78 * u,
               c.foreground, TextAlign::Center, false, darker(c.background, 0.5f));
    o.drawText({card.x + 60 * u, card.y + 215 * u, card.width - 120 * u, 110 * u}, c.text, 34 * u,
               c.foreground, TextAlign::Center, true);
    const Rect badge{card.x + 20 * u, card.y + 20 * u, 64 * u, 36 * u};
    o.fillRect(badge, c.accent);
    o.drawText(badge, "Ad", 26 * u, c.background);

    // A video's call to action waits for its end card.
    if ((!screen.rewarded() || ad.completed) && !c.click.empty()) {
        const Rect cta = l.actionButton();
        face(o, cta, c.accent, u);
        o.drawText(cta, "Learn more", 36 * u, c.background);
    }

    const Rect close = l.closeButton();
    if (screen.rewarded() && !ad.completed) {
        // While the video runs this wider button covers the close button's place. click() uses the
        // same x and width, but the close button's full height.
        const Rect skip{close.x - 170 * u, close.y + 8 * u, 230 * u, 56 * u};
        face(o, skip, darker(c.background, 0.55f), u);
        o.drawText(skip, "Skip (no reward)", 24 * u, kWhite);
    } else if (screen.closable(now)) {
        o.drawTexture(close, "close");
    } else {
        // The seconds until the card can be closed.
        int left = int(std::ceil(adsdk::AdScreen::kCloseAfterSeconds - t - 1e-4f));
        o.fillRect(close, darker(c.background, 0.55f));
        // At least 1, since a 0 would suggest that the card can already be closed.
        o.drawText(close, std::to_string(std::max(1, left)), 40 * u, kWhite);
    }
}

// Acts on a press at a drawable pixel and returns whether the ad took it. The layout must be for
// the same drawable size as the one drawn, or the buttons are hit in the wrong place.
bool AdView::click(Vec2 at, adsdk::DesktopAds& ads, const AdLayout& l) {
    auto& screen = ads.screen();
    const double now = ads.now();
    if (screen.fullscreen()) {
        const Rect close = l.closeButton();
        const Rect skip{close.x - 170 * l.unit(), close.y, 230 * l.unit(), close.height};
        // Until the video completes, the skip button is the only live one; the close button is
        // tested only afterwards.
        if (screen.rewarded() && !screen.fullscreen()->completed) {
            if (inside(skip, at)) screen.skip(now);
        } else if (inside(close, at)) {
            screen.close(now);
            return true;
        }
        // A skip may have taken the card down, and the next test reads from it.
        if (!screen.fullscreen()) return true;
        if (inside(l.actionButton(), at) && (!screen.rewarded() || screen.fullscreen()->completed))
            screen.click();
        return true;  // the dim around the card is the ad's too
    }
    if (screen.banner() && inside(banner_, at)) {
        screen.clickBanner();
        return true;
    }
    return false;
}

bool AdView::back(adsdk::DesktopAds& ads) {
    auto& screen = ads.screen();
    const double now = ads.now();
    // Closing is preferred to skipping. A plain ad that is not closable yet does nothing here.
    if (screen.closable(now))
        screen.close(now);
    else if (screen.rewarded())
        screen.skip(now);
    return true;  // a card that cannot be closed yet still keeps the key from the game
}

// Returns true when the ad keeps the event, and false when the game should have it.
bool AdView::handleEvent(const SDL_Event& ev, adsdk::DesktopAds& ads,
                         const InputMapper::Geometry& g) {
    AdLayout l{float(g.drawableWidth), float(g.drawableHeight)};
    const bool full = ads.screen().fullscreen().has_value();
    // Mouse events come in window coordinates, which differ from drawable pixels on high-density
    // screens: with a window 800 wide and a drawable of 1600, x 100 becomes 200.
    auto pixel = [&](int x, int y) {
        float sx = g.windowWidth > 0 ? float(g.drawableWidth) / float(g.windowWidth) : 1;
        float sy = g.windowHeight > 0 ? float(g.drawableHeight) / float(g.windowHeight) : 1;
        return Vec2{float(x) * sx, float(y) * sy};
    };
    auto onAd = [&](Vec2 at) {
        if (full) return true;
        return ads.screen().banner() && inside(banner_, at);
    };
    switch (ev.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (ev.button.button != SDL_BUTTON_LEFT) return full;
            if (!onAd(pixel(ev.button.x, ev.button.y))) {
                // Remembered so that the matching release goes to the game too; otherwise a card
                // opening in between would leave the game with a button held down.
                gamePressed_ = true;
                return false;
            }
            pressed_ = true;
            return true;
        case SDL_MOUSEBUTTONUP: {
            if (ev.button.button != SDL_BUTTON_LEFT) return full;
            // A press the game saw ends in the game, also when an ad came up meanwhile.
            if (gamePressed_ && !pressed_) {
                gamePressed_ = false;
                return false;
            }
            bool mine = pressed_;
            pressed_ = false;
            if (!mine) return full;
            // The release point decides what is clicked. A press on the banner released elsewhere
            // clicks nothing, yet the release is still kept from the game.
            click(pixel(ev.button.x, ev.button.y), ads, l);
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP: {
            // SDL gives finger positions as fractions from 0 to 1, so they scale straight to
            // drawable pixels.
            Vec2 at{ev.tfinger.x * l.width, ev.tfinger.y * l.height};
            if (!onAd(at)) return full;
            // Fingers act when lifted; the touch down is only withheld from the game.
            if (ev.type == SDL_FINGERUP) click(at, ads, l);
            return true;
        }
        case SDL_MOUSEMOTION:
        case SDL_FINGERMOTION:
        case SDL_MOUSEWHEEL:
        case SDL_TEXTINPUT:
            // Under a mere banner the game still gets motion, wheel and text.
            return full;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (!full) return false;
            const SDL_Keycode k = ev.key.keysym.sym;
            if (k == SDLK_F11) return false;  // the window's own keys stay the window's
            // Repeats are ignored, so holding the key goes back once. Other keys are swallowed
            // while the card is up.
            if (ev.type == SDL_KEYDOWN && !ev.key.repeat &&
                (k == SDLK_ESCAPE || k == SDLK_AC_BACK || k == SDLK_BACKSPACE))
                back(ads);
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            if (!full) return false;
            const auto b = ev.cbutton.button;
            if (ev.type == SDL_CONTROLLERBUTTONDOWN &&
                (b == SDL_CONTROLLER_BUTTON_B || b == SDL_CONTROLLER_BUTTON_BACK))
                back(ads);
            return true;
        }
        default:
            // Whatever is not listed, such as window and quit events, passes on even under a card.
            return false;
    }
}

}  // namespace engine::sdl
