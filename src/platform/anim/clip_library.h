#pragma once
// Animation clips as data: data/clips/<Name>.json, loaded on first use and kept. A broken file
// is a SceneError that names the file and the field, like the scene loader's.
//
//   {"about": "what the clip expects of its object",
//    "length": 1.2, "loop": true,
//    "curves": [{"path": "visual", "property": "rotation",
//                "keys": [{"time": 0, "value": [0, 0, -3]}, {"time": 0.6, "value": [0, 0, 3]}]}]}
//
// Properties: "position", "rotation", "scale" (3 numbers; "position.y" and the like take one
// number and drive that axis only), "textureOffset" (2 numbers), "texture" and "spriteName"
// (strings). Keys are in strictly increasing time within [0, length].

#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/animation_clip.h"

namespace engine {

class Engine;

class ClipLibrary {
  public:
    explicit ClipLibrary(std::filesystem::path clipsDir) : dir_(std::move(clipsDir)) {}

    // The named clip. Throws SceneError when there is no such file or it is broken.
    std::shared_ptr<const AnimationClip> get(std::string_view name);
    bool exists(std::string_view name) const;
    std::vector<std::string> names() const;
    const std::filesystem::path& dir() const { return dir_; }

    // Reads one clip file's contents; `file` is what the errors name.
    static AnimationClip parse(const nlohmann::json& doc, std::string name,
                               const std::string& file);

    // The engine's library on its data folder's clips/, made on first use.
    static ClipLibrary& of(Engine& engine);

  private:
    std::filesystem::path pathOf(std::string_view name) const;
    std::filesystem::path dir_;
    std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> cache_;
};

}  // namespace engine
