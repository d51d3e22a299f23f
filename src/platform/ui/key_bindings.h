#pragma once
// The keys of the actions a player may move to other keys: Jump, Fire, Pause and Back. Each
// action has a list of key names (SDL's names: "Space", "Up", "F", "Escape"), stored under
// "keys_" + the action as names joined by commas; a missing one is the action's defaults, an
// empty one an action left without keys. A key belongs to one action at most: giving it to one
// takes it from the others. The options page asks for the next key pressed (capture); the desktop
// backend hands it in.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Engine;

struct KeyAction {
    const char* name;                   // "Jump"
    std::vector<const char*> defaults;  // {"Space", "Up", "W"}
};

class KeyBindings {
  public:
    explicit KeyBindings(Engine& engine) : engine_(engine) {}

    static const std::vector<KeyAction>& actions();
    static std::string storedKey(std::string_view action) { return "keys_" + std::string(action); }

    std::vector<std::string> keys(std::string_view action) const;
    // The actions whose keys hold this key name (compared without case).
    std::vector<std::string> actionsOf(std::string_view keyName) const;
    // "Space, Up, W"
    std::string describe(std::string_view action) const;
    // The action's keys become this one key.
    void set(std::string_view action, const std::string& keyName);
    // Every action back to its defaults.
    void reset();

    // The next key pressed goes to this action (set); empty: no capture.
    void startCapture(std::string_view action) { capturing_ = std::string(action); }
    void cancelCapture() { capturing_.clear(); }
    const std::string& capturing() const { return capturing_; }
    // The backend's key during a capture: it becomes the action's key. False when none waits.
    bool captured(const std::string& keyName);

  private:
    void store(std::string_view action, const std::vector<std::string>& keys);
    Engine& engine_;
    std::string capturing_;
};

}  // namespace engine
