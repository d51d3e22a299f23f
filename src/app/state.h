#pragma once
// The game's state as the script driver's dump writes it, and paths into it.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace app {

nlohmann::json objectState(engine::GameObject& obj);
nlohmann::json dumpState(engine::Engine& e);

// A path into the state: a part of it (scene, objects, statics, ...) and the accessors after it:
// .name, ["name"] or [index].
struct StatePath {
    struct Step {
        bool index = false;
        std::string key;
        size_t n = 0;
    };
    std::string root;
    std::vector<Step> steps;
};
// Returns nothing and sets why when the path is malformed or names no part of the state.
std::optional<StatePath> parsePath(std::string_view path, std::string& why);

// A value addressed by PATH: scene, objects["replayPage"].active,
// statics["Main.LevelArray"][11], settings.Total_Coins. Only the part the path needs is
// computed. Returns nothing and sets why when the path does not lead anywhere.
std::optional<nlohmann::json> valueAt(engine::Engine& e, std::string_view path, std::string& why);

}  // namespace app
