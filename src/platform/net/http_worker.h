#pragma once
// The thread that runs the transfers (curl's multi interface). Private to the net module: the
// game sees only HttpClient and its handles.

#include <curl/curl.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/http_options.h"

namespace engine::detail {

struct HttpJob {
    uint64_t id = 0;
    std::string url;
    bool post = false;
    std::string body;         // form-encoded, for a post
    std::string contentType;  // of the body; empty: form-encoded
    int redirects = 0;        // followed so far to get here
};

struct HttpOutcome {
    uint64_t id = 0;
    long status = 0;
    std::string error;  // empty when the transfer and the status were fine
    std::string text;
};

class HttpWorker {
  public:
    explicit HttpWorker(HttpOptions options);
    // Stops at once: transfers still running are dropped, sockets closed.
    ~HttpWorker();
    HttpWorker(const HttpWorker&) = delete;
    HttpWorker& operator=(const HttpWorker&) = delete;

    // Neither call waits on the network; each holds the lock only to move a list.
    void submit(HttpJob job);
    std::vector<HttpOutcome> collect();
    // libcurl is loaded and set up (or found missing).
    bool started() const { return started_; }

  private:
    struct Transfer;
    void run();
    bool startCurl();  // false once stopped, when libcurl could not start
    void failAll(const std::string& why);
    void begin(HttpJob& job, std::vector<Transfer*>& active);
    void finish(Transfer* t, CURLcode code, std::vector<Transfer*>& active);

    const HttpOptions options_;
    CURLM* multi_ = nullptr;         // set by the worker thread, under the lock
    curl_slist* headers_ = nullptr;  // shared by every transfer
    std::mutex mutex_;
    std::condition_variable wake_;  // jobs or stopping, when there is no libcurl
    std::vector<HttpJob> incoming_;
    std::vector<HttpOutcome> finished_;
    bool stop_ = false;
    std::atomic<bool> started_ = false;
    std::thread thread_;
};

}  // namespace engine::detail
