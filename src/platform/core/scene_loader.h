#pragma once
// Scene and prefab files (JSON under data/). A scene lists objects and prefab instances; a
// prefab file is one object. Everything is validated while the scene is built off to the side:
// one clear error names the file, the object path and the field, and nothing of a broken scene
// reaches the world. Loading costs time and memory in proportion to what is built, and hostile
// files (nesting without end, prefabs that multiply) are refused with a message, not a crash.

#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/config.h"
#include "platform/core/object.h"

namespace engine {

// A data file of the game (scene, prefab, animation clip) read whole and parsed with the safe
// reader; too big a file, one that cannot be read or is not valid JSON is a SceneError naming it.
nlohmann::json readDataFile(const std::filesystem::path& file);

class Engine;

class SceneLoader {
  public:
    SceneLoader(Engine& engine, std::filesystem::path dataDir);

    bool sceneExists(std::string_view name) const;
    bool prefabExists(std::string_view resource) const;
    std::vector<std::string> sceneNames() const;
    std::vector<std::string> prefabNames() const;

    // Objects in load order (parents before children), not yet in the world. Throws SceneError.
    std::vector<std::unique_ptr<GameObject>> buildScene(const std::string& name);
    std::vector<std::unique_ptr<GameObject>> buildPrefab(std::string_view resource);

    // Builds every scene and prefab and returns the errors, for tests and tools.
    std::vector<std::string> checkAll();

  private:
    struct Build {
        std::vector<std::unique_ptr<GameObject>> objects;
        std::vector<PendingRef> pending;
        bool scene = true;  // references may reach only persistent objects of the world
    };

    // Where a definition is, for messages: "file: object 'a/b' (prefab Pages)".
    struct Site {
        std::string file;
        std::string path;  // names cut to a short excerpt each
        std::string via;   // the prefabs it came through
        std::string text() const;
        Site child(const nlohmann::json& def) const;
    };
    struct Prefab {
        nlohmann::json def;
        size_t values = 0;  // JSON values in def: what one instance costs to copy
    };

    nlohmann::json readJson(const std::filesystem::path& file) const;
    std::filesystem::path prefabPath(std::string_view resource, const std::string& where) const;
    const Prefab& prefab(std::string_view resource, const std::string& where);
    void expand(nlohmann::json& def, const Site& at, int prefabDepth, int level);
    void applyOverrides(nlohmann::json& out, const nlohmann::json& overrides, const Site& at,
                        const std::string& resource);
    GameObject* build(nlohmann::json& def, GameObject* parent, const std::string& path,
                      const std::string& file, Build& b);
    void resolve(Build& b);
    GameObject* lookup(Build& b, const PendingRef& p, std::string& why);

    Engine& engine_;
    std::filesystem::path dir_;
    std::map<std::string, Prefab, std::less<>> prefabCache_;
    size_t budget_ = 0;  // JSON values that expanding this build may still create
};

}  // namespace engine
