#pragma once
// Custom analytics events, kept on the desktop as one JSON line per event in a local file:
//     {"time":"2026-12-22T23:59:00","event":"Scene Change","params":{"Scene Name":"HomeScreen"}}
// The time is local, from the engine's clock, so tests and replays control it. The file is
// kept within maxBytes: when it would grow past, it becomes FILE.1 (the one before is dropped)
// and a new file starts.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

class Engine;

class Analytics {
  public:
    static constexpr const char* kFileName = "analytics.jsonl";

    static constexpr uintmax_t kMaxBytes = 4 << 20;

    Analytics(Engine& engine, std::filesystem::path file, uintmax_t maxBytes = kMaxBytes);

    // params must be a JSON object. Each event is also recorded in Diagnostics under
    // "analytics". A failure to write is logged and the game goes on: analytics never ends
    // a step of the game.
    void logEvent(const std::string& name, const nlohmann::json& params = nlohmann::json::object());
    const std::filesystem::path& file() const { return file_; }
    // The game asks for the engine's performance reports; the desktop keeps only the wish.
    void setPerformanceReporting(bool on) { performance_ = on; }
    bool performanceReporting() const { return performance_; }

  private:
    bool open();
    void startNewFileIfFull(size_t adding);

    Engine& engine_;
    std::filesystem::path file_;
    uintmax_t maxBytes_;
    uintmax_t size_ = 0;  // of the file, as opened and written since
    std::ofstream out_;
    bool failed_ = false;  // logged once until writing works again
    bool performance_ = false;
};

}  // namespace engine
