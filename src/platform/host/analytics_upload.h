#pragma once
// Analytics events on their way to the maker's server ("events"): kept in a queue file in the
// data folder (appended to; what was sent is marked in a ".sent" file beside it until the file is
// cut), so that nothing is lost while the game is offline or closed, and sent in batches
// of at most 100 lines under 8 KiB, one JSON object a line:
//     {"time":"2026-12-25T10:00:00Z","name":"Scene Change","params":{"Scene Name":"HomeScreen"}}
// The queue holds at most 1 MiB: when it is full the oldest events go (a tenth of it at a time),
// and the count of those lost is logged once. A failed send is tried again later, waiting twice as
// long each time (up to 5 minutes); a batch the server refuses for a bad line loses that line only.

#include <deque>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

class Engine;
class HttpRequest;

class AnalyticsUpload {
  public:
    static constexpr const char* kFileName = "analytics-queue.jsonl";
    static constexpr size_t kMaxQueueBytes = 1024 * 1024;
    static constexpr size_t kMaxBatchBytes = 8000;  // the server takes 8 KiB a request
    static constexpr size_t kMaxBatchLines = 100;
    static constexpr size_t kCompactBytes = 256 * 1024;  // a sent head this big is cut off
    static constexpr double kGatherSeconds = 5;  // a first event waits for company this long
    static constexpr double kFirstRetrySeconds = 2, kMaxRetrySeconds = 300;

    // The queue left by an earlier run comes back from file.
    AnalyticsUpload(Engine& engine, std::filesystem::path file);
    ~AnalyticsUpload();

    // One event, stamped with the engine clock's time in UTC. Parameters that are neither text
    // nor numbers go as their JSON text.
    void enqueue(const std::string& name, const nlohmann::json& params);
    // Sends a batch when one is due and none is on its way; hands the answer over. Once a frame.
    void poll();

    size_t queued() const { return lines_.size(); }
    size_t queuedBytes() const { return bytes_; }
    size_t dropped() const { return dropped_; }
    bool sending() const { return sending_ != nullptr; }
    const std::filesystem::path& file() const { return file_; }

  private:
    void dropOldest();
    void forgetFront(size_t n);
    void persistHead();
    void rewrite();
    void load();
    void send();
    void answered();
    std::filesystem::path markFile() const;
    double now() const;

    Engine& engine_;
    std::filesystem::path file_;
    std::deque<std::string> lines_;
    size_t bytes_ = 0;      // of lines_, a newline each
    size_t headBytes_ = 0;  // the head of the file already sent or dropped (its ".sent" mark)
    std::shared_ptr<HttpRequest> sending_;
    size_t inFlight_ = 0;  // lines at the front of lines_ that the request carries
    size_t batchBytes_ = kMaxBatchBytes;
    double firstQueuedAt_ = -1;  // when the oldest unsent line came, in unscaled seconds
    double nextTry_ = 0;
    double retry_ = 0;
    size_t dropped_ = 0;  // since the last report
    bool fileFailed_ = false;
};

// Creates the upload on the engine (a service) beside the analytics file and sends from it after
// every frame.
std::shared_ptr<AnalyticsUpload> attachAnalyticsUpload(Engine& engine,
                                                       const std::filesystem::path& dataDir);

}  // namespace engine
