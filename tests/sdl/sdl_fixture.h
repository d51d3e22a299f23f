#pragma once
// A front end on SDL's offscreen driver with the software renderer, an engine on a temporary
// data folder, and helpers to build small scenes in code and read back real pixels.

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/sdl/frontend.h"
#include "platform/ui/widgets.h"
#include "support/engine_fixture.h"

namespace sdltest {

using engine::Color;
using engine::sdl::Image;
using engine::sdl::Rgba;

// Solid colours to paint test pictures with, and to compare pixels against.
constexpr Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kBlack{0, 0, 0, 255}, kWhite{255, 255, 255, 255};

inline Color color(Rgba p) {
    return {p.r / 255.0f, p.g / 255.0f, p.b / 255.0f, p.a / 255.0f};
}

Image solid(int w, int h, Rgba c);
// A grid of cells, each its own colour (cellColor(col, row) with row 0 at the top).
Image grid(int cols, int rows, int cellPx);
Rgba cellColor(int col, int row);

// Channels within a small tolerance (filtering and blending round).
bool near(Rgba a, Rgba b, int tol = 8);
std::string str(Rgba p);

class FrontendTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    // A front end of this size in pixels and an engine whose screen matches it.
    void open(int width = 320, int height = 180);
    engine::Camera& mainCamera(float orthoSize = 5, Color background = color(kBlue));
    engine::Camera& uiCamera(float orthoSize = 90);
    engine::GameObject* sprite(const std::string& texture, engine::Vec3 position,
                               engine::Vec2 size = {1, 1});
    // Renders one frame and reads it back.
    Image frame();
    Rgba at(const Image& img, float x, float y) { return img.at(int(x), int(y)); }

    coretest::DataDir data;
    std::unique_ptr<engine::Engine> eng;
    std::unique_ptr<engine::sdl::Frontend> fe;
};

}  // namespace sdltest
