#pragma once
// Scene and prefab files (JSON under data/). A scene lists objects and prefab instances; a
// prefab file is one object. Everything is validated while the scene is built off to the side:
// one clear error names the file, the object path and the field, and nothing of a broken scene
// reaches the world.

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

    nlohmann::json readJson(const std::filesystem::path& file) const;
    std::filesystem::path prefabPath(std::string_view resource, const std::string& where) const;
    const nlohmann::json& prefabDef(std::string_view resource, const std::string& where);
    nlohmann::json expand(const nlohmann::json& def, const std::string& where, int depth);
    GameObject* build(const nlohmann::json& def, GameObject* parent, const std::string& file,
                      Build& b);
    void resolve(Build& b);
    GameObject* lookup(Build& b, const PendingRef& p, std::string& why);

    Engine& engine_;
    std::filesystem::path dir_;
    std::map<std::string, nlohmann::json, std::less<>> prefabCache_;
};

}  // namespace engine
