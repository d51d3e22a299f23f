// Scene and prefab files: any bytes, as a scene and as a prefab that a scene places, build or
// give a SceneError. Any other exception, a crash or a sanitizer report is a finding. The game's
// own component types are registered, so their settings are read too.
// fuzz-link: plimbo_app
// fuzz-seeds: data/scenes data/prefabs
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "app/game.h"
#include "platform/core/config.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_loader.h"

namespace {
namespace fs = std::filesystem;

fs::path dir;

void put(const fs::path& file, const uint8_t* data, size_t size) {
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::log::setSink([](engine::log::Level, std::string_view) {});
    app::registerEverything();
    dir = fs::temp_directory_path() / ("plimbo-scene-fuzz-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "scenes");
    // The shipped prefabs and layers, so that inputs can place them.
    fs::copy(fs::path(PLIMBO_DATA_DIR) / "prefabs", dir / "prefabs", fs::copy_options::recursive);
    fs::copy_file(fs::path(PLIMBO_DATA_DIR) / "project.json", dir / "project.json");
    std::ofstream(dir / "scenes" / "placed.json") << R"({"objects": [{"prefab": "Fuzz"}]})";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    put(dir / "scenes" / "input.json", data, size);
    put(dir / "prefabs" / "Fuzz.json", data, size);
    engine::Engine e(dir);  // a fresh prefab cache for each input
    for (const char* scene : {"input", "placed"}) {
        try {
            e.loader().buildScene(scene);
        } catch (const engine::SceneError&) {
        }
    }
    return 0;
}
