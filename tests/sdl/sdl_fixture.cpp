/*
 * Builds small scenes in code and reads their rendered pixels back for tests to compare. A test
 * calls open first, since the camera, sprite and frame helpers use the engine and front end it
 * creates. Scene objects then go into the engine, and frame draws them and returns the picture.
 */
#include "sdl_fixture.h"

#include <cstdlib>
#include <sstream>

namespace sdltest {

Image solid(int w, int h, Rgba c) {
    Image img(w, h);
    for (auto& p : img.pixels)
        p = c;
    return img;
}

// Cell (7, 2) gives (230, 220, 60). Neighbouring columns differ by 30 in red and rows by 90 in
// green, well beyond near's default tolerance; from column 8 on, red would pass 255 and wrap.
Rgba cellColor(int col, int row) {
    return {uint8_t(20 + col * 30), uint8_t(40 + row * 90), uint8_t(200 - col * 20), 255};
}

Image grid(int cols, int rows, int cell) {
    Image img(cols * cell, rows * cell);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            img.at(x, y) = cellColor(x / cell, y / cell);
    return img;
}

// Alpha is not compared, so pixels differing only in it count as equal.
bool near(Rgba a, Rgba b, int tol) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

std::string str(Rgba p) {
    std::ostringstream os;
    os << "(" << int(p.r) << ", " << int(p.g) << ", " << int(p.b) << ")";
    return os.str();
}

void FrontendTest::SetUp() {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

void FrontendTest::TearDown() {
    // Left to the destructor, fe would go before eng, being declared after it; the engine attached
    // to it is released first here.
    eng.reset();
    fe.reset();
}

// Each call starts with a fresh engine and texture store, so a test can loop over cases. A failed
// ASSERT leaves only this function, not the calling test.
void FrontendTest::open(int width, int height) {
    engine::sdl::FrontendOptions o;
    o.window.offscreen = true;
    o.window.size = engine::sdl::WindowState{width, height, false};
    fe = std::make_unique<engine::sdl::Frontend>(o);
    eng = std::make_unique<engine::Engine>(data.path());
    fe->attach(*eng);
    ASSERT_EQ(eng->screen().width, width);
    ASSERT_EQ(eng->screen().height, height);
    auto& store = fe->textures();
    store.add("test_red", solid(4, 4, kRed));
    store.add("test_green", solid(4, 4, kGreen));
    store.add("test_white", solid(4, 4, kWhite));
    store.add("test_cells", grid(8, 3, 8));
    Image halves = solid(2, 1, kRed);
    halves.at(1, 0) = kGreen;
    store.add("test_halves", halves);
    Image topRed = solid(1, 2, kGreen);
    topRed.at(0, 0) = kRed;
    store.add("test_top_red", topRed);
}

engine::Camera& FrontendTest::mainCamera(float orthoSize, Color background) {
    auto* o = eng->createObject("Main Camera");
    o->transform().setLocalPosition({0, 0, -10});
    auto& cam = o->add<engine::Camera>();
    cam.orthographicSize = orthoSize;
    cam.background = background;
    return cam;
}

engine::Camera& FrontendTest::uiCamera(float orthoSize) {
    auto* o = eng->createObject("UI Camera");
    auto& cam = o->add<engine::Camera>();
    cam.role = engine::Camera::Role::UI;
    cam.orthographicSize = orthoSize;
    cam.depth = 1;
    return cam;
}

engine::GameObject* FrontendTest::sprite(const std::string& texture, engine::Vec3 pos,
                                         engine::Vec2 size) {
    auto* o = eng->createObject(texture);
    o->transform().setLocalPosition(pos);
    // At scale 100 a size of 1 spans one world unit. The picture's height follows z, not y: tests
    // negate x to mirror it and z to turn it over.
    o->transform().setLocalScale({100, 1, 100});
    auto& sr = o->add<engine::SpriteRenderer>();
    sr.material.texture = texture;
    sr.size = size;
    return o;
}

Image FrontendTest::frame() {
    fe->render(*eng);
    std::string why;
    auto img = fe->capture(&why);
    // A failed capture marks the test failed but lets it run on with an empty image.
    EXPECT_TRUE(img.has_value()) << why;
    fe->present();
    return img ? *img : Image{};
}

}  // namespace sdltest
