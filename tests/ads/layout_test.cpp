// The banner strip on every window size from 640x480 to 4K: it keeps clear of the buttons of
// the menu (also folded out) and of a run's HUD, at the bottom and at the top, and stays a
// banner. The buttons' places are read here on their own, not through the ad view.
#include "ads_fixture.h"
#include "platform/render/camera.h"
#include "platform/sdl/ad_view.h"
#include "platform/ui/button.h"

namespace adstest {
namespace {

struct Size {
    int w, h;
};

class BannerPlace : public AdsGame, public ::testing::WithParamInterface<Size> {
  protected:
    // The rects of the active buttons in screen pixels (y down), as the UI camera shows them;
    // full-screen tap areas left out.
    std::vector<engine::Rect> buttons() {
        auto* cam = engine::Camera::find(eng(), engine::Camera::Role::UI);
        EXPECT_NE(cam, nullptr);
        std::vector<engine::Rect> out;
        if (!cam) return out;
        const auto& s = eng().screen();
        for (auto& o : eng().objects()) {
            auto* b = o->get<engine::Button>();
            if (!b || !b->clickable()) continue;
            engine::Rect r = b->worldRect();
            engine::Vec2 a = cam->worldToScreen({r.x, r.y, 0}, s);
            engine::Vec2 c = cam->worldToScreen({r.x + r.width, r.y + r.height, 0}, s);
            engine::Rect px{std::min(a.x, c.x), float(s.height) - std::max(a.y, c.y),
                            std::fabs(c.x - a.x), std::fabs(c.y - a.y)};
            if (px.width >= float(s.width) && px.height >= float(s.height)) continue;
            out.push_back(px);
        }
        return out;
    }
    void expectClear(const char* where) {
        const Size z = GetParam();
        engine::sdl::AdLayout l{float(z.w), float(z.h)};
        auto overlap = [](engine::Rect a, engine::Rect b) {
            return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
                   b.y < a.y + a.height;
        };
        for (bool top : {false, true}) {
            engine::Rect banner = l.banner(top, engine::sdl::buttonRects(eng()));
            EXPECT_GT(banner.width, float(z.w) / 5)
                << where << (top ? " top" : " bottom") << ": the banner is still a banner";
            for (auto& b : buttons())
                EXPECT_FALSE(overlap(banner, b))
                    << where << " " << z.w << "x" << z.h << (top ? " top" : " bottom")
                    << ": the banner at " << banner.x << "," << banner.y << " " << banner.width
                    << "x" << banner.height << " covers a button at " << b.x << "," << b.y << " "
                    << b.width << "x" << b.height;
        }
    }
};

TEST_P(BannerPlace, KeepsClearOfTheMenusAndTheRunsButtons) {
    const Size z = GetParam();
    launch();
    run("screen " + std::to_string(z.w) + " " + std::to_string(z.h) +
        "\npress btn_bonus_ok\nframes 2");
    expectClear("menu");
    run("press btn_Expand\nseconds 1");
    expectClear("menu, buttons folded out");
    run("static Main.gameLevel 11\nscene 1stScene\npress tapArea\nframes 2");
    eng().resolve("btn_fire")->setActive(true);  // as when the gun is taken
    run("frames 1");
    expectClear("run");
}

INSTANTIATE_TEST_SUITE_P(Windows, BannerPlace,
                         ::testing::Values(Size{640, 480}, Size{800, 600}, Size{1280, 720},
                                           Size{1920, 1080}, Size{2560, 1080}, Size{3840, 2160}),
                         [](const auto& i) {
                             return std::to_string(i.param.w) + "x" + std::to_string(i.param.h);
                         });

}  // namespace
}  // namespace adstest
