#pragma once
// A scene object: name, tag, layer, active flag, transform, components and children.
// Objects are owned by the Engine; game code holds plain pointers to objects of its own
// scene and ObjectRef for anything that may outlive them.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/transform.h"

namespace engine {

class Component;
class Engine;

class GameObject {
  public:
    GameObject(Engine& engine, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    Engine& engine() const { return *engine_; }
    uint64_t id() const { return id_; }

    const std::string& name() const { return name_; }
    void setName(std::string n) {
        name_ = std::move(n);
        hierarchyChanged();
    }
    // Counts the changes that can change what a path below an object leads to (a name, a
    // child added, removed or moved), so a target found by path is kept while it stays.
    static uint64_t hierarchyVersion() { return hierarchyVersion_; }
    static void hierarchyChanged() { ++hierarchyVersion_; }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    bool compareTag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }
    const std::string& layerName() const;
    void setLayer(std::string_view name);  // throws on an unknown layer

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Switches the object and its whole subtree; enable/disable callbacks fire at once.
    void setActive(bool active);

    // Destroyed means the end-of-frame destruction has been requested.
    bool destroyRequested() const { return destroyRequested_; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    void setParent(GameObject* parent, bool worldPositionStays = true);
    // Child by path of names below this object: "videoBg/okBtn/Label".
    GameObject* child(std::string_view path) const;
    GameObject* root();
    // Names from the scene root down to this object, joined by "/".
    std::string path() const;

    template <class T>
    T* get() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    void getAll(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    template <class T>
    T* getInChildren() const;

    // Adds a component. On an object already in the world it wakes and enables at once.
    template <class T, class... Args>
    T& add(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        addComponent(std::move(c));
        return ref;
    }
    Component& addComponent(std::unique_ptr<Component> c);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    bool inWorld() const { return inWorld_; }
    // The root of a persistent object survives scene loads.
    bool persistent() const { return persistent_; }

  private:
    friend class Engine;
    friend class SceneLoader;
    friend class Transform;
    void refreshActive(bool parentActive, std::vector<GameObject*>& changed);

    static inline uint64_t hierarchyVersion_ = 0;

    Engine* engine_;
    uint64_t id_ = 0;
    std::string name_;
    std::string tag_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool inWorld_ = false;
    bool destroyRequested_ = false;
    bool persistent_ = false;
    Transform transform_{*this};
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* GameObject::getInChildren() const {
    if (auto* t = get<T>()) return t;
    for (auto* c : children_)
        if (auto* t = c->getInChildren<T>()) return t;
    return nullptr;
}

// The first component of type T on an object, found again only when the object has gained
// components since (they are never taken off one by one): for a component that asks about
// its siblings in every frame.
template <class T>
class SiblingRef {
  public:
    T* get(const GameObject& o) const {
        if (seen_ != o.components().size()) {
            found_ = o.get<T>();
            seen_ = o.components().size();
        }
        return found_;
    }

  private:
    mutable T* found_ = nullptr;
    mutable size_t seen_ = size_t(-1);
};

// A reference that turns null once its object is destroyed; safe to keep across scenes.
class ObjectRef {
  public:
    ObjectRef() = default;
    ObjectRef(GameObject* obj);  // NOLINT: implicit, like assigning a pointer
    GameObject* get() const;
    GameObject* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const ObjectRef& o) const { return get() == o.get(); }

  private:
    Engine* engine_ = nullptr;
    uint64_t id_ = 0;
};

}  // namespace engine
