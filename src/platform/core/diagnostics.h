#pragma once
// What the game did to the outside world, kept for the script driver's dump and for tests:
// calls to the host, HTTP and analytics, and every sound started. Kept in plain records and
// bounded: the latest kMaxCalls calls and kMaxSounds sounds, every text in them cut to an
// excerpt of valid UTF-8. A game in a window, where nothing reads them, turns recording off.

#include <cstdint>
#include <deque>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

struct CallRecord {
    int64_t frame = 0;
    std::string to, op;
    nlohmann::json args;  // an array
};

struct SoundRecord {
    int64_t frame = 0;
    std::string clip;
    float volume = 0;
};

class Diagnostics {
  public:
    static constexpr size_t kMaxCalls = 4096, kMaxSounds = 4096;  // a long session keeps the latest
    static constexpr size_t kMaxText = 4096;                      // bytes of one text kept

    void setRecording(bool on) { recording_ = on; }
    bool recording() const { return recording_; }

    // Texts in args (any depth) are kept as excerpts.
    void call(int64_t frame, std::string_view to, std::string_view op, nlohmann::json args);
    void sound(int64_t frame, std::string_view clip, float volume);

    // At most kMaxText bytes of text, cut between characters, with invalid UTF-8 replaced by
    // U+FFFD and a note of what was left out.
    static std::string excerpt(std::string_view text);

    // As the driver's dump shows them: objects {frame, to, op, args} and {frame, clip, volume}.
    nlohmann::json calls() const;
    nlohmann::json sounds() const;
    static nlohmann::json toJson(const CallRecord& c);
    static nlohmann::json toJson(const SoundRecord& s);
    const std::deque<CallRecord>& callList() const { return calls_; }
    const std::deque<SoundRecord>& soundList() const { return sounds_; }
    void clear();

  private:
    bool recording_ = true;
    std::deque<CallRecord> calls_;
    std::deque<SoundRecord> sounds_;
};

}  // namespace engine
