// Real pixels of small scenes drawn offscreen: where sprites land, what the material picks,
// what covers what, the bars of a fitted viewport, labels, fills and the placeholder.
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/render/register.h"
#include "platform/sdl/png.h"
#include "platform/ui/gui.h"
#include "platform/ui/scroll_bar.h"
#include "sdl_fixture.h"

using namespace sdltest;
using engine::Vec2;
using engine::Vec3;

// 320 x 180 pixels, orthographic size 5: 18 pixels per world unit, the origin at (160, 90).
TEST_F(FrontendTest, SpriteLandsWhereTheCameraPutsIt) {
    open();
    mainCamera();
    sprite("test_red", {2, 1, 0});
    Image img = frame();
    // Centre (2, 1) -> x 160 + 36, y 90 - 18 (target rows grow downward).
    EXPECT_TRUE(near(at(img, 196, 72), kRed)) << str(at(img, 196, 72));
    EXPECT_TRUE(near(at(img, 196 + 12, 72), kBlue)) << "the sprite is one unit (18 px) wide";
    EXPECT_TRUE(near(at(img, 160, 90), kBlue));
    EXPECT_TRUE(near(at(img, 5, 5), kBlue));
}

TEST_F(FrontendTest, TheCameraFollowsItsPosition) {
    open();
    auto& cam = mainCamera();
    cam.transform().setLocalPosition({10, 0, -10});
    sprite("test_red", {10, 0, 0});
    Image img = frame();
    EXPECT_TRUE(near(at(img, 160, 90), kRed));
}

struct BarCase {
    const char* label;
    engine::Rect viewport;
    std::vector<std::pair<int, int>> black, inside;  // pixels (x, y from the top)
};

class Letterbox : public FrontendTest, public ::testing::WithParamInterface<BarCase> {};

TEST_P(Letterbox, BarsOutsideTheViewportAreBlack) {
    const BarCase& c = GetParam();
    open();
    mainCamera().rect = c.viewport;
    Image img = frame();
    for (auto [x, y] : c.black)
        EXPECT_TRUE(near(img.at(x, y), kBlack)) << c.label << " at " << x << "," << y;
    for (auto [x, y] : c.inside)
        EXPECT_TRUE(near(img.at(x, y), kBlue)) << c.label << " at " << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(
    Viewports, Letterbox,
    ::testing::Values(
        // Bars left and right: x 0.1 .. 0.9 of 320 pixels is 32 .. 288.
        BarCase{"pillarbox",
                {0.1f, 0, 0.8f, 1},
                {{0, 90}, {31, 90}, {288, 90}, {319, 10}},
                {{32, 90}, {287, 90}, {160, 0}}},
        // Bars above and below: y 0.25 .. 0.75 of 180 rows is 45 .. 135.
        BarCase{"letterbox",
                {0, 0.25f, 1, 0.5f},
                {{160, 0}, {160, 44}, {160, 135}, {10, 179}},
                {{160, 45}, {160, 134}, {0, 90}}},
        // A viewport in the lower-left quarter: rows count from the bottom.
        BarCase{"corner", {0, 0, 0.5f, 0.5f}, {{10, 10}, {200, 170}}, {{10, 170}, {150, 100}}}));

TEST_F(FrontendTest, SpritesInAFittedViewportScaleWithIt) {
    open();
    auto& cam = mainCamera();
    cam.rect = {0.25f, 0, 0.5f, 1};  // 160 x 180 pixels starting at x 80
    sprite("test_red", {0, 0, 0});
    sprite("test_green", {4, 0, 0});  // 4 units right: 72 px from the viewport's centre
    Image img = frame();
    EXPECT_TRUE(near(at(img, 160, 90), kRed));
    EXPECT_TRUE(near(at(img, 232, 90), kGreen));
    EXPECT_TRUE(near(at(img, 250, 90), kBlack)) << "past the viewport";
}

struct CellCase {
    Vec2 offset;
    int col, row;  // row 0 at the top of the picture
};

class SheetCell : public FrontendTest, public ::testing::WithParamInterface<CellCase> {};

TEST_P(SheetCell, TheOffsetPicksTheCellWithVGrowingUpward) {
    const CellCase& c = GetParam();
    open();
    mainCamera();
    auto* o = sprite("test_cells", {0, 0, 0}, {4, 4});
    auto* sr = o->get<engine::SpriteRenderer>();
    sr->material.tiling = {0.125f, 0.3333f};
    sr->material.setTextureOffset("_MainTex", c.offset);
    Image img = frame();
    Rgba want = cellColor(c.col, c.row);
    EXPECT_TRUE(near(at(img, 160, 90), want)) << str(at(img, 160, 90)) << " want " << str(want);
}

INSTANTIATE_TEST_SUITE_P(PlayerSheet, SheetCell,
                         ::testing::Values(CellCase{{0, 0}, 0, 2},       // running, bottom row
                                           CellCase{{0.875f, 0}, 7, 2},  // first running frame
                                           CellCase{{0.375f, 0.3333f}, 3, 1},   // star row
                                           CellCase{{0.75f, 0.6666f}, 6, 0}));  // death frame

TEST_F(FrontendTest, TheNearerSpriteCoversTheFartherOne) {
    struct Case {
        float zRed, zGreen;
        int orderRed, orderGreen;
        Rgba seen;
    };
    const Case cases[] = {
        {0, 5, 0, 0, kRed},    // red is nearer
        {5, 0, 0, 0, kGreen},  // green is nearer, though made later... and earlier below
        {1, 1, 2, 1, kRed},    // same depth: the higher order draws later
        {1, 1, 0, 0, kGreen},  // same depth and order: load order
        {-3, 2, -9, 9, kRed},  // depth wins over order
    };
    for (const Case& c : cases) {
        open();
        mainCamera();
        sprite("test_red", {0, 0, c.zRed})->get<engine::SpriteRenderer>()->order = c.orderRed;
        sprite("test_green", {0, 0, c.zGreen})->get<engine::SpriteRenderer>()->order = c.orderGreen;
        Image img = frame();
        EXPECT_TRUE(near(at(img, 160, 90), c.seen))
            << "z " << c.zRed << "/" << c.zGreen << " order " << c.orderRed << "/" << c.orderGreen
            << ": " << str(at(img, 160, 90));
    }
}

TEST_F(FrontendTest, PicturesStandUpright) {
    open();
    mainCamera();
    sprite("test_top_red", {0, 0, 0}, {4, 4});  // 72 px square: rows 54 .. 126
    auto* flipped = sprite("test_top_red", {6, 0, 0}, {4, 4});
    flipped->transform().setLocalScale({100, 1, -100});
    Image img = frame();
    EXPECT_TRUE(near(at(img, 160, 70), kRed)) << "the picture's top row is at the top";
    EXPECT_TRUE(near(at(img, 160, 110), kGreen));
    EXPECT_TRUE(near(at(img, 268, 70), kGreen)) << "a negative z scale turns it over";
    EXPECT_TRUE(near(at(img, 268, 110), kRed));
}

TEST_F(FrontendTest, TilingRepeatsAndNegativeScaleMirrors) {
    open();
    mainCamera();
    // Four units wide from x -2 to 2 (pixels 124 .. 196); the picture is red | green.
    auto* tiled = sprite("test_halves", {0, 2, 0}, {4, 1});
    tiled->get<engine::SpriteRenderer>()->material.tiling = {2, 1};
    auto* mirrored = sprite("test_halves", {0, -2, 0}, {4, 1});
    mirrored->transform().setLocalScale({-100, 1, 100});
    Image img = frame();
    const float rowTiled = 90 - 36, rowMirrored = 90 + 36;
    const Rgba tiledSeen[] = {kRed, kGreen, kRed, kGreen};
    for (int q = 0; q < 4; ++q)
        EXPECT_TRUE(near(at(img, 124 + 9 + 18 * float(q), rowTiled), tiledSeen[q]))
            << "quarter " << q;
    EXPECT_TRUE(near(at(img, 130, rowMirrored), kGreen)) << str(at(img, 130, rowMirrored));
    EXPECT_TRUE(near(at(img, 190, rowMirrored), kRed));
}

TEST_F(FrontendTest, TurningAboutUpNarrowsAndRollingTurns) {
    open();
    mainCamera();
    auto* spin = sprite("test_red", {-4, 0, 0}, {2, 2});  // 36 px square at x 88
    spin->transform().setLocalEulerAngles({0, 60, 0});    // cos 60: 18 px wide
    auto* edge = sprite("test_red", {0, 0, 0}, {2, 2});
    edge->transform().setLocalEulerAngles({0, 90, 0});      // seen edge-on: nothing
    auto* roll = sprite("test_red", {4, 0, 0}, {4, 0.5f});  // 72 x 9 px bar at x 232
    roll->transform().setLocalEulerAngles({0, 0, 90});      // now standing: 9 x 72
    Image img = frame();
    EXPECT_TRUE(near(at(img, 88 + 6, 90), kRed));
    EXPECT_TRUE(near(at(img, 88 + 13, 90), kBlue)) << "narrowed to half its width";
    EXPECT_TRUE(near(at(img, 88, 90 + 15), kRed)) << "its height stays";
    EXPECT_TRUE(near(at(img, 160, 90), kBlue));
    EXPECT_TRUE(near(at(img, 232, 90 + 30), kRed));
    EXPECT_TRUE(near(at(img, 232 + 20, 90), kBlue));
}

TEST_F(FrontendTest, AMissingTextureDrawsThePlaceholderAndIsLoggedOnce) {
    open();
    mainCamera();
    sprite("no_such_picture", {0, 0, 0}, {4, 4});
    engine::log::Capture log;
    Image img = frame();
    frame();
    Rgba p = at(img, 160, 90);
    EXPECT_TRUE(near(p, {255, 0, 255, 255}) || near(p, kBlack)) << str(p);
    EXPECT_EQ(log.count("no_such_picture"), 1) << log.text();
}

TEST_F(FrontendTest, ALabelDrawsTextInsideItsRect) {
    open(320, 180);
    mainCamera();
    uiCamera(90);  // one UI unit per pixel
    auto* o = eng->createObject("Label");
    o->transform().setLocalPosition({-60, 40, 0});  // rect 120 x 40 centred there
    auto& label = o->add<engine::Label>();
    label.text = "Plimbo 123";
    label.size = {120, 40};
    label.fontSize = 24;
    label.color = {1, 1, 1, 1};
    Image img = frame();
    // The rect in target pixels: x 40 .. 160, y 30 .. 70.
    int inside = 0, outside = 0;
    for (int y = 0; y < 180; ++y)
        for (int x = 0; x < 320; ++x) {
            bool text = img.at(x, y).r > 128 && img.at(x, y).g > 128;
            bool in = x >= 40 && x < 160 && y >= 30 && y < 70;
            (in ? inside : outside) += text;
        }
    EXPECT_GT(inside, 60) << "glyph pixels in the label's rect";
    EXPECT_EQ(outside, 0);
}

TEST_F(FrontendTest, UiSpritesFillHorizontallyVerticallyAndRadially) {
    struct Case {
        engine::UISprite::Fill fill;
        float amount;
        std::vector<std::pair<int, int>> drawn, empty;  // offsets from the sprite's centre
    };
    const Case cases[] = {
        {engine::UISprite::Fill::None, 0.3f, {{-30, 0}, {30, 0}}, {}},
        {engine::UISprite::Fill::Horizontal, 0.5f, {{-30, 0}, {-5, 20}}, {{5, 0}, {30, -20}}},
        {engine::UISprite::Fill::Vertical, 0.25f, {{0, 30}, {-30, 35}}, {{0, 0}, {0, -30}}},
        // Clockwise from the top: a quarter covers the upper-right.
        {engine::UISprite::Fill::Radial, 0.25f, {{20, -20}}, {{-20, -20}, {20, 20}, {-20, 20}}},
    };
    for (const Case& c : cases) {
        open();
        mainCamera();
        uiCamera(90);
        auto* o = eng->createObject("sprite");
        auto& sp = o->add<engine::UISprite>();
        sp.spriteName = "test_red";
        sp.size = {80, 80};
        sp.fill = c.fill;
        sp.fillAmount = c.amount;
        Image img = frame();
        for (auto [dx, dy] : c.drawn)
            EXPECT_TRUE(near(img.at(160 + dx, 90 + dy), kRed))
                << int(c.fill) << " at " << dx << "," << dy;
        for (auto [dx, dy] : c.empty)
            EXPECT_TRUE(near(img.at(160 + dx, 90 + dy), kBlue))
                << int(c.fill) << " at " << dx << "," << dy;
    }
}

// A picture of the painted art that SDL itself draws (a radial fill) shows the picture, though
// pictures drawn from copies in memory never need its page on the renderer.
TEST_F(FrontendTest, ARadialFillOfPaintedArtShowsThePicture) {
    Rgba shown[2];
    const engine::UISprite::Fill fills[] = {engine::UISprite::Fill::None,
                                            engine::UISprite::Fill::Radial};
    for (int i = 0; i < 2; ++i) {
        open();
        mainCamera();
        uiCamera(90);
        auto& sp = eng->createObject("sky")->add<engine::UISprite>();
        sp.spriteName = "base_sky";
        sp.size = {80, 80};
        sp.fill = fills[i];
        sp.fillAmount = 0.25f;
        shown[i] = frame().at(160 + 20, 90 - 20);
    }
    EXPECT_FALSE(near(shown[0], kBlue)) << "the sky covers the background";
    EXPECT_TRUE(near(shown[1], shown[0]));
}

TEST_F(FrontendTest, WidgetsGoByDepthAndTheUiLiesOverTheWorld) {
    open();
    mainCamera();
    sprite("test_red", {0, 0, 0}, {8, 8});
    uiCamera(90).clear = true;  // even a clearing UI camera must not wipe the world
    auto add = [&](const char* name, int depth) {
        auto* o = eng->createObject(name);
        auto& sp = o->add<engine::UISprite>();
        sp.spriteName = name;
        sp.size = {40, 40};
        sp.depth = depth;
    };
    add("test_white", 5);
    add("test_green", 1);  // made later but lower: under the white one
    Image img = frame();
    EXPECT_TRUE(near(at(img, 160, 90), kWhite));
    EXPECT_TRUE(near(at(img, 160 + 40, 90), kRed));
}

TEST_F(FrontendTest, ProgressAndScrollBarsShowTheirValues) {
    open();
    mainCamera();
    uiCamera(90);
    auto* p = eng->createObject("bar");
    auto& bar = p->add<engine::ProgressBar>();
    bar.background = "test_green";
    bar.foreground = "test_red";
    bar.size = {200, 20};
    bar.value = 0.25f;  // x 60 .. 260, red up to 110
    p->transform().setLocalPosition({0, 60, 0});
    Image img = frame();
    EXPECT_TRUE(near(at(img, 70, 30), kRed));
    EXPECT_TRUE(near(at(img, 120, 30), kGreen));
    EXPECT_TRUE(near(at(img, 250, 30), kGreen));
}

TEST_F(FrontendTest, GuiTexturesAreTintedAndInvisibleButtonsDrawNothing) {
    open();
    mainCamera();
    engine::Gui gui;
    fe->render(*eng);
    gui.begin(320, 180, eng->input());
    gui.drawTexture({10, 10, 40, 40}, "test_white");
    gui.color = {1, 0, 0, 1};
    gui.drawTexture({60, 10, 40, 40}, "test_white");
    gui.button({110, 10, 40, 40});
    fe->renderer().drawGui(gui);
    auto img = fe->capture();
    ASSERT_TRUE(img);
    EXPECT_TRUE(near(img->at(30, 30), kWhite));
    EXPECT_TRUE(near(img->at(80, 30), kRed));
    EXPECT_TRUE(near(img->at(130, 30), kBlue));
}

TEST_F(FrontendTest, ASceneFileRendersThroughTheSameRenderer) {
    data.scene("s", R"([
      {"name": "Main Camera", "position": [0, 0, -10],
       "components": [{"type": "Camera", "orthographicSize": 5, "background": [0, 0, 1]}]},
      {"name": "coin", "position": [-2, 0, 0], "scale": [100, 1, 100],
       "components": [{"type": "SpriteRenderer", "texture": "test_red", "size": [2, 2]}]}])");
    engine::registerRenderComponents();
    open();
    eng->loadSceneNow("s");
    Image img = frame();
    EXPECT_TRUE(near(at(img, 160 - 36, 90), kRed));
    EXPECT_TRUE(near(at(img, 160, 90), kBlue));
}

TEST_F(FrontendTest, AScreenshotIsAPngOfTheFrame) {
    open(64, 48);
    mainCamera();
    sprite("test_green", {0, 0, 0}, {20, 20});
    fe->render(*eng);
    auto file = data.path() / "shot.png";
    std::string why;
    ASSERT_TRUE(fe->screenshot(file, &why)) << why;
    auto back = engine::sdl::readPng(file, &why);
    ASSERT_TRUE(back) << why;
    EXPECT_EQ(back->width, 64);
    EXPECT_EQ(back->height, 48);
    EXPECT_TRUE(near(back->at(32, 24), kGreen));
}

TEST_F(FrontendTest, ManySpritesOfOnePictureAtOneSizeShareOneCopy) {
    open();
    mainCamera();
    for (int i = 0; i < 200; ++i)
        sprite("coin", {float(i % 20) * 0.8f - 8, float(i / 20) - 4.5f, float(i % 3)},
               {0.5f, 0.5f});
    sprite("coin", {100, 0, 0});  // out of view: culled
    sprite("coin", {0, 0, -1}, {1, 1});
    frame();
    EXPECT_EQ(fe->renderer().stats().sprites, 201);
    ASSERT_NE(fe->renderer().copies(), nullptr) << "the software renderer draws from copies";
    EXPECT_EQ(fe->renderer().copies()->size(), 2u) << "one copy a drawn size";
}

// The still back of the view is drawn from a composed texture; whatever changes in it must
// show in the next frame.
TEST_F(FrontendTest, AStillBackdropIsComposedOnceAndAChangeShowsAtOnce) {
    open();
    mainCamera();
    auto* far = sprite("test_red", {-4, 0, 10}, {2, 2});  // 36 px square round (88, 90)
    sprite("test_green", {4, 0, 5}, {2, 2});              // round (232, 90)
    frame();
    frame();
    EXPECT_EQ(fe->renderer().stats().composed, 3) << "the fill and both sprites";
    Image still = frame();
    EXPECT_TRUE(near(at(still, 88, 90), kRed));
    EXPECT_TRUE(near(at(still, 232, 90), kGreen));

    far->transform().setLocalPosition({0, 0, 10});  // to (160, 90)
    Image moved = frame();
    EXPECT_TRUE(near(at(moved, 88, 90), kBlue)) << "not left where it was";
    EXPECT_TRUE(near(at(moved, 160, 90), kRed));
    EXPECT_TRUE(near(at(moved, 232, 90), kGreen));

    fe->window().resize(160, 90);
    fe->pumpEvents(*eng);
    frame();
    Image small = frame();
    ASSERT_EQ(small.width, 160);
    EXPECT_TRUE(near(at(small, 80, 45), kRed)) << "composed again at the new size";
}

// A still sprite nearer than one that moves goes into the backdrop while they are apart, and
// comes out of it the frame the mover reaches it: the nearer one must stay on top.
TEST_F(FrontendTest, AStillSpriteInFrontOfAMoverIsComposedOnlyWhileApart) {
    open();
    mainCamera();
    sprite("test_red", {-6, 0, 10}, {2, 2});                // far and still, round (52, 90)
    auto* mover = sprite("test_white", {0, 0, 5}, {2, 2});  // round (160, 90)
    sprite("test_green", {5, 0, 1}, {2, 2});                // near and still, round (250, 90)
    for (int i = 0; i < 4; ++i) {
        mover->transform().setLocalPosition({float(i) * 0.01f, 0, 5});
        frame();
    }
    EXPECT_EQ(fe->renderer().stats().composed, 3) << "the fill and both still sprites";

    mover->transform().setLocalPosition({4.5f, 0, 5});  // under the near one, round (241, 90)
    Image img = frame();
    EXPECT_TRUE(near(at(img, 250, 90), kGreen)) << "the near sprite stays over the mover";
    EXPECT_TRUE(near(at(img, 225, 90), kWhite)) << "the mover shows beside it";
    EXPECT_TRUE(near(at(img, 160, 90), kBlue)) << "not left where it was";
    EXPECT_TRUE(near(at(img, 52, 90), kRed));
    EXPECT_EQ(fe->renderer().stats().composed, 2) << "the near one is drawn after the mover";
}

// What an opaque sprite hides of the ones behind it is left out of the frame; the rest of them
// shows, and a see-through sprite hides nothing.
TEST_F(FrontendTest, WhatAnOpaqueSpriteHidesIsLeftOutAndTheRestShows) {
    struct Case {
        const char* label;
        float nearX;  // the near sprite's centre, in units from the far one's
        float nearAlpha;
        Rgba centre;  // seen at the near sprite's centre
    };
    const Case cases[] = {
        {"opaque in the middle", 0, 1, kGreen},
        {"opaque over the far one's edge", 2.5f, 1, kGreen},
        {"half see-through", 0, 0.5f, {128, 128, 0, 255}},
    };
    for (const Case& c : cases) {
        open();
        mainCamera();
        sprite("test_red", {0, 0, 5}, {6, 6});  // 108 px square round (160, 90)
        auto* n = sprite("test_green", {c.nearX, 0, 1}, {2, 2});
        n->get<engine::SpriteRenderer>()->material.color.a = c.nearAlpha;
        Image img = frame();
        const float x = 160 + c.nearX * 18;
        EXPECT_TRUE(near(at(img, x, 90), c.centre)) << c.label << ": " << str(at(img, x, 90));
        EXPECT_TRUE(near(at(img, x - 24, 90), kRed)) << c.label << ": the far one beside it";
        EXPECT_TRUE(near(at(img, x - 19, 90), kRed))
            << c.label << ": the far one up to the near one's edge (18 px from its centre)";
        EXPECT_TRUE(near(at(img, x, 70), kRed)) << c.label << ": the far one above it";
        EXPECT_TRUE(near(at(img, 160 + 60, 90), c.nearX > 2 ? kGreen : kBlue))
            << c.label << ": past the far one's edge";
    }
}

struct Edges {
    float width;  // of a picture, or of a repeat of one
    int repeats;  // in one sprite (its tiling), or 1: each its own sprite
};

class EdgeToEdge : public FrontendTest, public ::testing::WithParamInterface<Edges> {};

// Pictures of one width laid side by side, as sprites of their own or as the repeats of one
// tiled sprite: their edges fall between pixels, each at another fraction, and no column of the
// background may show between two of them.
TEST_P(EdgeToEdge, PicturesLeaveNoColumnBetweenThem) {
    open();
    mainCamera();
    const auto [width, repeats] = GetParam();
    const float first = -4.01f, along = width * float(repeats);
    for (int i = 0; i < 8 / repeats; ++i) {
        auto* s = sprite("test_red", {first + along * (float(i) + 0.5f), 0, 0}, {along, 1});
        s->get<engine::SpriteRenderer>()->material.tiling.x = float(repeats);
    }
    Image img = frame();
    const int from = int(160 + first * 18) + 1, to = int(160 + (first + 8 * width) * 18) - 1;
    for (int x = from; x <= to; ++x)
        ASSERT_TRUE(near(at(img, float(x), 90), kRed)) << "a gap at x " << x;
}

// Widths in pixels at 18 a unit: 18.36, 18.9, 23.4, 26.1.
INSTANTIATE_TEST_SUITE_P(Widths, EdgeToEdge,
                         ::testing::Values(Edges{1.02f, 1}, Edges{1.05f, 1}, Edges{1.3f, 1},
                                           Edges{1.45f, 1}, Edges{1.02f, 8}, Edges{1.05f, 8},
                                           Edges{1.3f, 8}, Edges{1.45f, 8}));

// A picture that is mostly see-through has its few pixels packed together and drawn from there:
// each must still land where it stands in the picture, and nothing else may show.
TEST_F(FrontendTest, ASparsePictureShowsItsFewPixelsWhereTheyStand) {
    open();
    mainCamera();
    Image sparse = solid(36, 36, {0, 0, 0, 0});  // drawn at 2 units: 36 px, its own size
    struct Dot {
        int x, y, w;
        Rgba c;
    };
    const Dot dots[] = {
        {2, 3, 1, kRed}, {30, 20, 1, kGreen}, {5, 30, 12, kRed}, {33, 33, 2, kGreen}};
    for (const Dot& d : dots)
        for (int x = d.x; x < d.x + d.w; ++x)
            sparse.at(x, d.y) = d.c;
    fe->textures().add("test_sparse", sparse);
    sprite("test_sparse", {0, 0, 0}, {2, 2});
    Image img = frame();
    const int left = 160 - 18, top = 90 - 18;
    for (const Dot& d : dots) {
        for (int x = d.x; x < d.x + d.w; ++x)
            EXPECT_TRUE(near(img.at(left + x, top + d.y), d.c))
                << "picture pixel " << x << "," << d.y << ": " << str(img.at(left + x, top + d.y));
        EXPECT_TRUE(near(img.at(left + d.x - 1, top + d.y), kBlue)) << "left of " << d.x;
        EXPECT_TRUE(near(img.at(left + d.x, top + d.y + 1), kBlue)) << "below " << d.x;
    }
}
