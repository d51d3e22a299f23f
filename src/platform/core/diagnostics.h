#pragma once
// What the game did to the outside world, kept for the script driver's dump and for tests:
// calls to the host, HTTP and analytics, and every sound started.

#include <cstdint>
#include <deque>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

class Diagnostics {
  public:
    static constexpr size_t kMaxEntries = 20'000;  // a long session keeps the latest ones

    void call(int64_t frame, std::string to, std::string op, nlohmann::json args);
    void sound(int64_t frame, std::string clip, float volume);
    nlohmann::json calls() const;
    nlohmann::json sounds() const;
    const std::deque<nlohmann::json>& callList() const { return calls_; }
    const std::deque<nlohmann::json>& soundList() const { return sounds_; }
    void clear();

  private:
    std::deque<nlohmann::json> calls_;
    std::deque<nlohmann::json> sounds_;
};

}  // namespace engine
