#pragma once
// The game assembled: the engine with every backend attached, the game's component types and
// statics registered, and the start scene. Headless and windowed runs share all of it.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/options.h"
#include "platform/audio/audio_backend.h"
#include "platform/core/configuration.h"
#include "platform/core/engine.h"
#include "platform/ui/gui.h"

namespace app {

// Where scenes, prefabs and clips are: $PLIMBO_ASSETS, else the folder the build was made from.
std::filesystem::path assetsDir();
// Where saved progress lives: --data-dir, else $XDG_DATA_HOME/plimbo or ~/.local/share/plimbo.
std::filesystem::path dataDir(const Options& o);
std::filesystem::path settingsFile(const std::filesystem::path& dataDir);
// The game's settings and their values when neither the config file nor --set gives one.
void applyDefaults(engine::Configuration& config);

// Registers every component type and static once per process.
void registerEverything();

class Game {
  public:
    // audio: the sound output (null: headless, sounds are only recorded).
    explicit Game(const Options& options, std::unique_ptr<engine::AudioBackend> audio = nullptr);
    ~Game();

    engine::Engine& engine() { return *engine_; }
    engine::Configuration& config() { return *config_; }
    const Options& options() const { return options_; }
    engine::Gui& gui() { return gui_; }

    // The scene the game starts at: --scene, else the project's first scene.
    std::string startScene() const;
    // Loads the start scene (or the given one) at once. A start anywhere but the boot scene
    // first makes the objects the boot scene would have left behind (coin holder, sound
    // board, ad engine). Throws engine::SceneError.
    void start(const std::string& scene);
    // The objects the boot scene leaves behind for the whole process (coin holder, sound board,
    // ad engine), for a game that does not start at the boot scene.
    void makePersistentObjects();

    // One headless frame: the engine's frame, then the GUI pass.
    void frame();
    // The engine's frame with the given real frame time, and what runs after every frame.
    void step(double realDelta);
    // Called after every frame (the autoplayer, tools).
    void setAfterFrame(std::function<void()> fn) { afterFrame_ = std::move(fn); }

  private:
    Options options_;
    std::shared_ptr<engine::Configuration> config_;
    std::unique_ptr<engine::Engine> engine_;
    engine::Gui gui_;
    std::function<void()> afterFrame_;
};

}  // namespace app
