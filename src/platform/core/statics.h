#pragma once
// The game's cross-scene statics by name ("Main.gameLevel"), for the script driver's `static`
// and `dump`, and one reset that restores every static to its process-start value.

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/json_read.h"

namespace engine {

class Statics {
  public:
    static Statics& instance();

    // Registers a static. Its value at registration is the one reset() restores, so register
    // before anything changes it (the registration functions run first thing in main).
    template <class T>
    void add(std::string name, T* ptr) {
        if (entries_.count(name)) return;  // the first registration saw the start value
        T initial = *ptr;
        Entry e;
        e.get = [ptr] { return nlohmann::json(*ptr); };
        e.set = [ptr, name](const nlohmann::json& j) {
            checkDepth(name, j);
            try {
                *ptr = j.get<T>();
            } catch (const nlohmann::json::exception&) {
                throw std::invalid_argument("static " + name + ": value " + jsonExcerpt(j) +
                                            " has the wrong type");
            }
        };
        e.reset = [ptr, initial] { *ptr = initial; };
        entries_[name] = std::move(e);
    }
    // A static that the driver may read but not set (object references, skins).
    void addReadOnly(std::string name, std::function<nlohmann::json()> get,
                     std::function<void()> reset);
    // Extra work a class needs on reset (clearing caches that are not registered statics).
    void addReset(std::function<void()> fn) { extraResets_.push_back(std::move(fn)); }

    bool has(std::string_view name) const { return entries_.count(name) > 0; }
    nlohmann::json get(std::string_view name) const;               // throws out_of_range
    void set(std::string_view name, const nlohmann::json& value);  // throws on name or type
    nlohmann::json dump() const;
    void resetAll();

    // Deeper values are refused before anything recurses over them.
    static constexpr int kMaxDepth = 16;

  private:
    static void checkDepth(const std::string& name, const nlohmann::json& j);
    struct Entry {
        std::function<nlohmann::json()> get;
        std::function<void(const nlohmann::json&)> set;
        std::function<void()> reset;
    };
    std::map<std::string, Entry, std::less<>> entries_;
    std::vector<std::function<void()>> extraResets_;
};

}  // namespace engine
