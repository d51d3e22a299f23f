// Camera fitting: the viewport restricted to the target ratio, the view size and anchors.

#include "runner/camSet.h"
#include "platform/render/camera.h"
#include "support/runner_fixture.h"

namespace runnertest {
namespace {

// Builds one scene object with a camera and the camSet that fits it. The settings are taken by
// value, so adding the type here leaves the caller's JSON alone.
json fitted(const std::string& name, json settings, engine::Vec3 at = {0, 0, -10}) {
    settings["type"] = "camSet";
    return {{"name", name},
            {"position", {at.x, at.y, at.z}},
            {"components", json::array({{{"type", "Camera"}, {"role", "other"}}, settings})}};
}

class CamSet : public RunnerTest {
  protected:
    // The screen size is changed after the launch, so the frames that follow are needed for the
    // cameras to be fitted to it. The main camera stands off the origin, at (3, 2), to show that
    // the anchors follow its position.
    void launchCameras(int width, int height) {
        json objs = json::array();
        objs.push_back(fitted("mainCam", {{"UnitsSize", 14}, {"is_set", true}, {"is_Main", true}},
                              {3, 2, -10}));
        objs.push_back(fitted("uiCam", {{"UnitsSize", 1}, {"is_set", true}, {"is_UIRoot", true}}));
        objs.push_back(fitted("plainCam", {{"UnitsSize", 10}, {"constraint", "Landscape"}}));
        writeScene("CamFit", {{"objects", objs}});
        launchScene("CamFit");
        e().screen().width = width;
        e().screen().height = height;
        frames(2);
    }
    engine::Camera& cam(const std::string& name) { return *obj(name).get<engine::Camera>(); }
    camSet& fit(const std::string& name) { return *obj(name).get<camSet>(); }
};

struct ScreenCase {
    const char* name;
    int width, height;
    // Fractions of the screen's width, not pixels.
    float viewportX, viewportWidth;
};

class MainCameraOn : public CamSet, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(MainCameraOn, BarsLeftAndRightDownToTheTargetRatio) {
    const ScreenCase& c = GetParam();
    launchCameras(c.width, c.height);
    engine::Rect r = cam("mainCam").rect;
    // At 2160 x 1080 the target of 1.777 needs 1919.16 pixels, or 0.8885 of the width. The rest is
    // split evenly, which leaves a bar of about 0.0558 on each side.
    EXPECT_NEAR(r.x, c.viewportX, 1e-4);
    EXPECT_NEAR(r.width, c.viewportWidth, 1e-4);
    EXPECT_NEAR(r.y, 0, 1e-5);
    EXPECT_NEAR(r.height, 1, 1e-5);

    // Portrait: UnitsSize is the view's height; the width follows the viewport's ratio.
    camSet& f = fit("mainCam");
    // The ratio of the viewport in pixels, not of the screen: 2160 * 0.8885 / 1080 gives 1.777,
    // and so a view about 24.88 wide.
    float aspect = c.width * r.width / (c.height * r.height);
    // The orthographic size is half of the view's height, hence 7 for 14 units.
    EXPECT_FLOAT_EQ(cam("mainCam").orthographicSize, 7);
    EXPECT_FLOAT_EQ(f.Height(), 14);
    EXPECT_NEAR(f.Width(), 14 * aspect, 1e-3);
    EXPECT_NEAR(f.BottomLeft().x, 3 - f.Width() / 2, 1e-4);
    EXPECT_NEAR(f.BottomLeft().y, 2 - 7, 1e-4);
    EXPECT_NEAR(f.TopRight().x, 3 + f.Width() / 2, 1e-4);
    EXPECT_NEAR(f.TopRight().y, 2 + 7, 1e-4);
    EXPECT_NEAR(f.MiddleCenter().x, 3, 1e-4);
    // The anchors lie in the plane z 0 although the camera is at -10.
    EXPECT_EQ(f.TopCenter().z, 0);
}

INSTANTIATE_TEST_SUITE_P(Screens, MainCameraOn,
                         ::testing::Values(ScreenCase{"W1920H1080", 1920, 1080, 0.00022f, 0.99956f},
                                           ScreenCase{"W2160H1080", 2160, 1080, 0.0558f, 0.8885f},
                                           ScreenCase{"W1024H768", 1024, 768, 0, 1},
                                           ScreenCase{"W1280H800", 1280, 800, 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CamSet, TargetRatiosFoundFromTheScreen) {
    struct Case {
        int w, h;
        float mainTarget;
    };
    // The first two screens share one target, though 2160 x 1080 is wider. The last two get their
    // own ratio, which is why they show no bars above.
    for (Case c : {Case{1920, 1080, 1.777f}, Case{2160, 1080, 1.777f}, Case{1024, 768, 4.0f / 3},
                   Case{1280, 800, 1.6f}}) {
        launchCameras(c.w, c.h);
        EXPECT_NEAR(fit("mainCam").targetaspect, c.mainTarget, 1e-5) << c.w << "x" << c.h;
    }
}

TEST_F(CamSet, UiRootTakesItsUnitsSizeFromTheRatio) {
    launchCameras(1920, 1080);
    // The scene gives this camera a UnitsSize of 1, so the value here shows that the fit writes
    // over it.
    EXPECT_NEAR(fit("uiCam").UnitsSize, 3.7777778, 1e-5);
    EXPECT_NEAR(fit("uiCam").targetaspect, 1.777, 1e-6);
}

TEST_F(CamSet, WithoutIsSetTheViewportIsLeftButSizeAndAnchorsFollow) {
    launchCameras(1920, 1080);
    // Set by hand after the launch and compared exactly below: a fit that touched the viewport at
    // all would show.
    cam("plainCam").rect = {0.1f, 0.2f, 0.5f, 0.5f};
    obj("plainCam").transform().setPosition({40, 1, -10});
    frames(1);
    engine::Rect r = cam("plainCam").rect;
    EXPECT_EQ(r.x, 0.1f);
    EXPECT_EQ(r.y, 0.2f);
    EXPECT_EQ(r.width, 0.5f);
    EXPECT_EQ(r.height, 0.5f);
    // Landscape: UnitsSize is the view's width.
    camSet& f = fit("plainCam");
    EXPECT_FLOAT_EQ(f.Width(), 10);
    // 1920 / 1080 is about 1.778, so a view 10 wide is 5.625 high.
    EXPECT_NEAR(f.Height(), 10 / (1920.0f / 1080), 1e-4);
    // Half of the width to the left of the camera's new place: 40 - 5.
    EXPECT_NEAR(f.MiddleLeft().x, 35, 1e-4);
    EXPECT_NEAR(f.MiddleLeft().y, 1, 1e-4);
}

}  // namespace
}  // namespace runnertest
