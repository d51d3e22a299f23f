#pragma once
// The game's cross-scene statics by name ("Main.gameLevel"), for the script driver's `static`
// and `dump`, and one reset that restores every static to its process-start value.

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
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
            T value{};
            if (!fromJson(j, value))
                throw std::invalid_argument("static " + name + ": value " + jsonExcerpt(j) +
                                            " has the wrong type or does not fit");
            *ptr = std::move(value);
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
    // A number must fit the static's type: 4294967307 is not an int that reads as 11.
    template <class T>
    static bool fromJson(const nlohmann::json& j, T& out) {
        if constexpr (std::is_same_v<T, bool>) {
            if (!j.is_boolean()) return false;
            out = j.get<bool>();
            return true;
        } else if constexpr (std::is_integral_v<T>) {
            if (j.is_number_unsigned()) {
                auto u = j.get<uint64_t>();
                if (!std::in_range<T>(u)) return false;
                out = T(u);
                return true;
            }
            if (j.is_number_float()) {  // JSON has one number type: 13.0 is the whole number 13
                double d = j.get<double>();
                if (d != std::trunc(d) || d < double(std::numeric_limits<T>::min()) ||
                    d > double(std::numeric_limits<T>::max()))
                    return false;
                out = T(d);
                return true;
            }
            if (!j.is_number_integer()) return false;
            auto i = j.get<int64_t>();
            if (!std::in_range<T>(i)) return false;
            out = T(i);
            return true;
        } else if constexpr (std::is_floating_point_v<T>) {
            if (!j.is_number()) return false;
            double d = j.get<double>();
            if (!std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<T>::max()))
                return false;
            out = T(d);
            return true;
        } else if constexpr (IsVector<T>::value) {
            if (!j.is_array()) return false;
            T v;
            for (const auto& e : j) {
                typename T::value_type x{};
                if (!fromJson(e, x)) return false;
                v.push_back(std::move(x));
            }
            out = std::move(v);
            return true;
        } else {
            try {
                out = j.get<T>();
                return true;
            } catch (const nlohmann::json::exception&) {
                return false;
            }
        }
    }
    template <class T>
    struct IsVector : std::false_type {};
    template <class T, class A>
    struct IsVector<std::vector<T, A>> : std::true_type {};

    struct Entry {
        std::function<nlohmann::json()> get;
        std::function<void(const nlohmann::json&)> set;
        std::function<void()> reset;
    };
    std::map<std::string, Entry, std::less<>> entries_;
    std::vector<std::function<void()>> extraResets_;
};

}  // namespace engine
