#pragma once
// Pictures of a headless game as its window would show it now: the world, the widgets, the GUI
// pass of the last frame and the host's own drawn parts, at the game's screen size. The
// offscreen front end behind it is made on the first picture (painting the art takes a moment)
// and again when the screen size has changed.

#include <filesystem>
#include <memory>

namespace engine::sdl {
class Frontend;
}

namespace app {

class Game;

class Capture {
  public:
    explicit Capture(Game& game);
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    // Saves a PNG; throws std::runtime_error naming the file when it cannot.
    void save(const std::filesystem::path& file);

  private:
    Game& game_;
    std::unique_ptr<engine::sdl::Frontend> fe_;
    int width_ = 0, height_ = 0;
};

}  // namespace app
