#include "platform/net/http_worker.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <optional>

#include "platform/core/log.h"
#include "platform/net/transfer_error.h"
#include "platform/net/url_check.h"

namespace engine::detail {
namespace {

// Upper bound of one wait in the worker; a submit or the destructor wakes it earlier.
constexpr int kMaxWaitMs = 1000;
constexpr int kMaxRedirects = 5;

// Why transfers cannot run here ("" when they can).
std::string initCurlOnce() {
    static const CURLcode rc = curl_global_init(CURL_GLOBAL_DEFAULT);
    return rc == CURLE_OK ? "" : std::string("libcurl: ") + curl_easy_strerror(rc);
}

// curl reads 0 as "no limit": a tiny positive time-out must stay a time-out.
long milliseconds(double s) {
    return std::max(1L, std::lround(s * 1000));
}

bool isRedirect(long status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

struct Origin {
    std::string scheme, host, port;
};

std::optional<Origin> originOf(const std::string& url) {
    CURLU* u = curl_url();
    if (!u) return std::nullopt;
    std::optional<Origin> out;
    char *scheme = nullptr, *host = nullptr, *port = nullptr;
    if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
        curl_url_get(u, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
        curl_url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
        curl_url_get(u, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK) {
        out = Origin{scheme, host, port};
        for (char& c : out->host)
            c = char(std::tolower(static_cast<unsigned char>(c)));
    }
    curl_free(scheme);
    curl_free(host);
    curl_free(port);
    curl_url_cleanup(u);
    return out;
}

// A redirect is followed only to the same host (and port, unless it steps up from http to
// https), never from https down to http, and never with the body again: a form goes to the
// server it was meant for, once. A 301, 302 or 303 after a post is fetched with GET, as
// browsers do; a 307 or 308 asks for the same post again and is refused. Returns why a redirect
// of the request from is not followed, or "".
std::string refusedRedirect(const HttpJob& from, long status, const std::string& location) {
    if (from.redirects >= kMaxRedirects) return "too many redirects";
    auto here = originOf(from.url), to = originOf(location);
    if (!here || !to || (to->scheme != "http" && to->scheme != "https"))
        return "redirected to an address that is not http or https; not followed";
    // The port may change only with the step up from http to https.
    const bool upgrade = here->scheme == "http" && to->scheme == "https";
    if (to->host != here->host || (to->port != here->port && !upgrade))
        return "redirected to another host (" + to->host + ":" + to->port + "); not followed";
    if (here->scheme == "https" && to->scheme == "http")
        return "redirected from https to http; not followed";
    if (from.post && (status == 307 || status == 308))
        return "the server asks for the form to be sent again to " + to->host +
               "; it is sent once only";
    return "";
}

}  // namespace

struct HttpWorker::Transfer {
    uint64_t id = 0;
    std::string url;
    bool post = false;
    int redirects = 0;
    CURL* easy = nullptr;
    std::string body;
    std::string text;
    std::string reason;  // of the latest status line: "Not Found"
    bool tooBig = false;
    size_t maxBytes = 0;
    char errbuf[CURL_ERROR_SIZE] = {};
    curl_slist* headers = nullptr;  // a body of its own type; freed after the easy handle

    ~Transfer() {
        if (headers) curl_slist_free_all(headers);
    }

    static size_t onData(char* data, size_t size, size_t n, void* self) {
        auto* t = static_cast<Transfer*>(self);
        size_t bytes = size * n;
        if (t->text.size() + bytes > t->maxBytes) {
            t->tooBig = true;
            return 0;  // ends the transfer with a write error
        }
        t->text.append(data, bytes);
        return bytes;
    }

    // Keeps the reason phrase of the last status line: redirects and "100 Continue" come first.
    static size_t onHeader(char* data, size_t size, size_t n, void* self) {
        auto* t = static_cast<Transfer*>(self);
        std::string_view line(data, size * n);
        if (line.starts_with("HTTP/")) {
            t->reason.clear();
            auto code = line.find(' ');
            auto phrase = code == line.npos ? line.npos : line.find(' ', code + 1);
            if (phrase != line.npos) {
                auto r = line.substr(phrase + 1);
                while (!r.empty() && (r.back() == '\r' || r.back() == '\n' || r.back() == ' '))
                    r.remove_suffix(1);
                t->reason = r;
            }
        }
        return size * n;
    }
};

// libcurl is loaded and started on the worker's own thread (~10 ms, most of it the dynamic
// linker and TLS set-up) so that the game's start does not wait for it; jobs submitted
// meanwhile wait in the queue.
HttpWorker::HttpWorker(HttpOptions options) : options_(std::move(options)) {
    thread_ = std::thread([this] { run(); });
}

HttpWorker::~HttpWorker() {
    CURLM* multi = nullptr;
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
        multi = multi_;
    }
    wake_.notify_one();
    if (multi) curl_multi_wakeup(multi);
    thread_.join();
    if (multi_) curl_multi_cleanup(multi_);
    if (headers_) curl_slist_free_all(headers_);
}

void HttpWorker::submit(HttpJob job) {
    CURLM* multi = nullptr;
    {
        std::lock_guard lock(mutex_);
        incoming_.push_back(std::move(job));
        multi = multi_;
    }
    wake_.notify_one();
    if (multi) curl_multi_wakeup(multi);
}

bool HttpWorker::startCurl() {
    std::string why = initCurlOnce();
    CURLM* multi = why.empty() ? curl_multi_init() : nullptr;
    if (why.empty() && !multi) why = "libcurl: cannot create a transfer set";
    // A post waits for no "100 Continue" from servers that never send one.
    if (multi) headers_ = curl_slist_append(nullptr, "Expect:");
    {
        std::lock_guard lock(mutex_);
        multi_ = multi;
    }
    started_ = true;
    if (multi) return true;
    log::error("http: ", why, "; every request fails");
    failAll(why);
    return false;
}

std::vector<HttpOutcome> HttpWorker::collect() {
    std::vector<HttpOutcome> out;
    std::lock_guard lock(mutex_);
    out.swap(finished_);
    return out;
}

// Without libcurl (not installed, or it would not start) the game still runs: every request
// fails at once with the reason.
void HttpWorker::failAll(const std::string& why) {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !incoming_.empty(); });
        if (stop_) return;
        for (auto& job : incoming_)
            finished_.push_back({job.id, 0, why, {}});
        incoming_.clear();
    }
}

void HttpWorker::run() {
    if (!startCurl()) return;
    std::vector<Transfer*> active;
    for (;;) {
        std::vector<HttpJob> jobs;
        {
            std::lock_guard lock(mutex_);
            if (stop_) break;
            jobs.swap(incoming_);
        }
        for (auto& job : jobs)
            begin(job, active);

        int running = 0;
        curl_multi_perform(multi_, &running);
        int left = 0;
        while (CURLMsg* m = curl_multi_info_read(multi_, &left)) {
            if (m->msg != CURLMSG_DONE) continue;
            char* priv = nullptr;
            curl_easy_getinfo(m->easy_handle, CURLINFO_PRIVATE, &priv);
            auto* t = reinterpret_cast<Transfer*>(priv);
            CURLcode code = m->data.result;  // m is invalid once the handle is removed
            std::erase(active, t);
            finish(t, code, active);
        }
        curl_multi_poll(multi_, nullptr, 0, kMaxWaitMs, nullptr);
    }
    // Quitting: whatever still runs is dropped without waiting for the peer.
    for (Transfer* t : active) {
        curl_multi_remove_handle(multi_, t->easy);
        curl_easy_cleanup(t->easy);
        delete t;
    }
}

void HttpWorker::begin(HttpJob& job, std::vector<Transfer*>& active) {
    auto t = std::make_unique<Transfer>();
    t->id = job.id;
    t->url = job.url;
    t->post = job.post;
    t->redirects = job.redirects;
    t->body = std::move(job.body);
    t->maxBytes = options_.maxResponseBytes;
    if (std::string problem = parseProblem(job.url); !problem.empty()) {
        std::lock_guard lock(mutex_);
        finished_.push_back({job.id, 0, std::move(problem), {}});
        return;
    }
    t->easy = curl_easy_init();
    if (!t->easy) {
        std::lock_guard lock(mutex_);
        finished_.push_back({job.id, 0, "cannot start a transfer (out of memory?)", {}});
        return;
    }
    CURL* e = t->easy;
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errbuf);
    curl_easy_setopt(e, CURLOPT_URL, job.url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are followed here, not by curl: see redirect().
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, milliseconds(options_.connectTimeout));
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, milliseconds(options_.totalTimeout));
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, options_.lowSpeedBytes);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, options_.lowSpeedSeconds);
    curl_easy_setopt(e, CURLOPT_USERAGENT, options_.userAgent.c_str());
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");  // whatever this libcurl can decode
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, headers_);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::onData);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Transfer::onHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
    if (!job.contentType.empty()) {
        t->headers = curl_slist_append(nullptr, "Expect:");
        t->headers = curl_slist_append(t->headers, ("Content-Type: " + job.contentType).c_str());
        curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
    }
    if (job.post) {
        // Unless a type was given, curl sends Content-Type: application/x-www-form-urlencoded.
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->body.c_str());
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(t->body.size()));
    }
    if (CURLMcode rc = curl_multi_add_handle(multi_, e); rc != CURLM_OK) {
        std::string why = curl_multi_strerror(rc);
        curl_easy_cleanup(e);
        std::lock_guard lock(mutex_);
        finished_.push_back({job.id, 0, "cannot start a transfer: " + why, {}});
        return;
    }
    active.push_back(t.release());
}

void HttpWorker::finish(Transfer* t, CURLcode code, std::vector<Transfer*>& active) {
    std::unique_ptr<Transfer> own(t);
    HttpOutcome out{t->id, 0, {}, {}};
    TransferFacts facts;
    facts.code = code;
    curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &out.status);
    char* location = nullptr;
    curl_easy_getinfo(t->easy, CURLINFO_REDIRECT_URL, &location);
    if (code == CURLE_OK && location && isRedirect(out.status)) {
        HttpJob from{t->id, t->url, t->post, {}, {}, t->redirects};
        std::string refused = refusedRedirect(from, out.status, location);
        if (refused.empty()) {
            HttpJob next{t->id, location, false, {}, {}, t->redirects + 1};
            curl_multi_remove_handle(multi_, t->easy);
            curl_easy_cleanup(t->easy);
            begin(next, active);
            return;
        }
        facts.redirectRefused = std::move(refused);
    }
    facts.status = out.status;
    facts.reason = t->reason;
    facts.curlText = t->errbuf[0] ? t->errbuf : curl_easy_strerror(code);
    curl_easy_getinfo(t->easy, CURLINFO_OS_ERRNO, &facts.osErrno);
    curl_off_t elapsedUs = 0, connectUs = 0;
    curl_easy_getinfo(t->easy, CURLINFO_TOTAL_TIME_T, &elapsedUs);
    curl_easy_getinfo(t->easy, CURLINFO_CONNECT_TIME_T, &connectUs);
    facts.elapsed = double(elapsedUs) / 1e6;
    facts.connected = connectUs > 0;
    facts.tooBig = t->tooBig;
    out.error = transferError(facts, options_);
    out.text = std::move(t->text);

    curl_multi_remove_handle(multi_, t->easy);
    curl_easy_cleanup(t->easy);
    std::lock_guard lock(mutex_);
    finished_.push_back(std::move(out));
}

}  // namespace engine::detail
