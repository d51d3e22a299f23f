/*
 * Queues events as JSON lines, in memory and in a file, and posts them to the server in batches
 * taken from the front. enqueue adds at the back; poll, run at the end of a frame, first deals
 * with a finished answer and then starts the next post, so at most one request is out. Lines stay
 * queued until their answer arrives, with inFlight_ counting those the request carries. Code that
 * removes lines must keep bytes_, headBytes_ and inFlight_ in step with the queue and then update
 * the file or its mark.
 */
#include "platform/host/analytics_upload.h"

#include <charconv>
#include <fstream>
#include <system_error>

#include "platform/core/configuration.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/net/http_client.h"

namespace engine {

namespace {
constexpr auto kReplace = nlohmann::json::error_handler_t::replace;
constexpr const char* kContentType = "application/x-ndjson";
constexpr size_t kMinBatchBytes = 512;

// Builds a second DateTime from the UTC ticks, so that iso() prints UTC and the added Z is true.
std::string utcIso(const DateTime& local) {
    DateTime utc;
    utc.ticks = local.utcTicks();
    return utc.iso() + "Z";
}

// The server takes strings and numbers only.
nlohmann::json flatParams(const nlohmann::json& params) {
    nlohmann::json out = nlohmann::json::object();
    if (!params.is_object()) return out;
    // Other values become their JSON text: {"a":1,"b":true,"c":[1,2]} turns into
    // {"a":1,"b":"true","c":"[1,2]"}.
    for (auto& [k, v] : params.items())
        out[k] =
            v.is_string() || v.is_number() ? v : nlohmann::json(v.dump(-1, ' ', false, kReplace));
    return out;
}

// The line a refused batch names: "line 3: ..." -> 3; 0 when it names none.
size_t refusedLine(const std::string& answer) {
    size_t at = answer.find("line ");
    if (at == std::string::npos) return 0;
    size_t n = 0;
    // Skips the five characters of "line " to reach the digits; when none follow, from_chars
    // reports an error and the result is 0.
    const char* p = answer.data() + at + 5;
    auto [end, ec] = std::from_chars(p, answer.data() + answer.size(), n);
    return ec == std::errc() && end != p ? n : 0;
}
}  // namespace

AnalyticsUpload::AnalyticsUpload(Engine& engine, std::filesystem::path file)
    : engine_(engine), file_(std::move(file)) {
    load();
}

AnalyticsUpload::~AnalyticsUpload() = default;

// Waits and retries run on the engine's unscaled time, while event stamps come from its clock.
double AnalyticsUpload::now() const {
    return engine_.time().unscaledTime;
}

void AnalyticsUpload::load() {
    std::ifstream in(file_, std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t head = 0;
    std::ifstream mark(markFile());
    // Without a usable mark, or with one past the end of the file, the whole file counts as
    // unsent.
    if (!(mark >> head) || head > all.size()) head = 0;
    // A mark that is not at a line's start (a torn write) goes on to the next line.
    if (head > 0 && all[head - 1] != '\n') head = std::min(all.size(), all.find('\n', head) + 1);
    size_t bad = 0;
    for (size_t at = head; at < all.size();) {
        size_t nl = all.find('\n', at);
        if (nl == std::string::npos) nl = all.size();
        std::string line = all.substr(at, nl - at);
        at = nl + 1;
        if (line.empty()) continue;
        // The false makes parse return a discarded value for bad text instead of throwing.
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded() || !j.is_object() || line.size() >= kMaxBatchBytes) {
            ++bad;
            continue;
        }
        bytes_ += line.size() + 1;
        lines_.push_back(std::move(line));
    }
    headBytes_ = head;
    if (bad) log::warn("analytics: ", bad, " unreadable line(s) of ", file_.string(), " left out");
    // headBytes_ grows only by lines that leave the queue, so a left-out line in the file would
    // put the mark out of step; rewriting makes the file match the queue again.
    if (bad || bytes_ > kMaxQueueBytes) {
        while (bytes_ > kMaxQueueBytes)
            dropOldest();
        rewrite();
    }
    if (!lines_.empty()) firstQueuedAt_ = now() - kGatherSeconds;  // an old queue goes at once
}

std::filesystem::path AnalyticsUpload::markFile() const {
    return file_.string() + ".sent";
}

// Warns only for the first loss since dropped_ was reset, which a successful send does. The caller
// has to save the new head.
void AnalyticsUpload::dropOldest() {
    if (dropped_ == 0)
        log::warn("analytics: the upload queue is full (", kMaxQueueBytes / 1024,
                  " KiB); the oldest events are dropped");
    forgetFront(1);
    if (inFlight_ > 0) --inFlight_;  // it went out already; the answer must not take another
    ++dropped_;
}

// Works in memory only: what bytes_ loses headBytes_ gains, the extra byte being the newline. A
// caller follows it with persistHead or rewrite.
void AnalyticsUpload::forgetFront(size_t n) {
    for (size_t i = 0; i < n && !lines_.empty(); ++i) {
        bytes_ -= lines_.front().size() + 1;
        headBytes_ += lines_.front().size() + 1;
        lines_.pop_front();
    }
}

void AnalyticsUpload::enqueue(const std::string& name, const nlohmann::json& params) {
    nlohmann::json event = {
        {"time", utcIso(engine_.clock().now())}, {"name", name}, {"params", flatParams(params)}};
    std::string line = event.dump(-1, ' ', false, kReplace);
    // The longest line let through is 7999 bytes, which with its newline just fills a batch of
    // 8000.
    if (line.size() >= kMaxBatchBytes) {
        log::warn("analytics: event \"", name, "\" is too large to send (", line.size(),
                  " bytes); kept only in the local file");
        return;
    }
    // Equal counts mean that no line is waiting outside the request, so this one is the oldest
    // unsent and starts the gathering time.
    if (lines_.size() == inFlight_) firstQueuedAt_ = now();
    bytes_ += line.size() + 1;
    lines_.push_back(line);
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    std::ofstream out(file_, std::ios::app | std::ios::binary);
    out << line << '\n';
    out.flush();
    if (!out.good() && !fileFailed_) {
        log::error("analytics: cannot write ", file_.string(),
                   "; the unsent events are kept until the game ends");
        fileFailed_ = true;
    }
    // A full queue makes room for a tenth more at once, so the file is not rewritten per event.
    if (bytes_ > kMaxQueueBytes) {
        // The limit is 1048576 bytes, so dropping goes on until at most 943718 are left.
        while (bytes_ > kMaxQueueBytes * 9 / 10 && !lines_.empty())
            dropOldest();
        persistHead();
    }
}

void AnalyticsUpload::persistHead() {
    // What went is only marked; the file is rewritten once a good part of it is gone.
    if (lines_.empty() || headBytes_ >= kCompactBytes) {
        rewrite();
        return;
    }
    std::ofstream mark(markFile(), std::ios::trunc);
    mark << headBytes_ << '\n';
}

// Writes the queue to a temporary file and renames it over the old one, so a failed write leaves
// the old file, its mark and headBytes_ as they were. Only a success here clears fileFailed_ and
// lets the next failure be logged.
void AnalyticsUpload::rewrite() {
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    const auto tmp = file_.string() + ".tmp";
    {
        // The inner block closes the stream before the rename.
        std::ofstream out(tmp, std::ios::trunc | std::ios::binary);
        for (auto& l : lines_)
            out << l << '\n';
        out.flush();
        if (!out.good()) {
            if (!fileFailed_) log::error("analytics: cannot write ", tmp);
            fileFailed_ = true;
            return;
        }
    }
    std::filesystem::rename(tmp, file_, ec);
    if (ec) {
        if (!fileFailed_)
            log::error("analytics: cannot replace ", file_.string(), ": ", ec.message());
        fileFailed_ = true;
        return;
    }
    fileFailed_ = false;
    headBytes_ = 0;
    std::filesystem::remove(markFile(), ec);
}

void AnalyticsUpload::send() {
    auto* http = engine_.service<HttpClient>();
    auto* config = engine_.service<Configuration>();
    if (!http || !config) return;
    std::string body;
    size_t n = 0;
    for (auto& l : lines_) {
        // The first line goes in whatever its size: with batchBytes_ at 4000, a line of 5000 bytes
        // is sent alone rather than blocking the queue.
        if (n == kMaxBatchLines || (n > 0 && body.size() + l.size() + 1 > batchBytes_)) break;
        body += l;
        body += '\n';
        ++n;
    }
    inFlight_ = n;
    sending_ = http->post(config->endpoint("events"), std::move(body), kContentType);
}

// Needs a finished request in sending_. Success removes the batch; 413 and 400 change the batch or
// the queue so that the next try differs; any other failure keeps the lines and waits.
void AnalyticsUpload::answered() {
    auto r = std::move(sending_);
    sending_ = nullptr;
    const size_t sent = inFlight_;
    inFlight_ = 0;
    if (r->ok()) {
        forgetFront(sent);
        persistHead();
        retry_ = 0;
        batchBytes_ = kMaxBatchBytes;
        // Back-dating the time lets the remaining lines go without another gathering wait.
        firstQueuedAt_ = lines_.empty() ? -1 : now() - kGatherSeconds;
        if (dropped_) {
            log::warn("analytics: ", dropped_, " event(s) were lost while the queue was full");
            dropped_ = 0;
        }
        return;
    }
    // Repeated refusals halve 8000 to 4000, 2000, 1000 and 500; at 500 the size stays and a
    // further 413 waits like other failures. A success restores the full size.
    if (r->status() == 413 && batchBytes_ > kMinBatchBytes) {
        batchBytes_ /= 2;  // the server takes less than it said: smaller batches, at once
        return;
    }
    if (r->status() == 400) {
        // A poisoned batch would be refused for ever: the line it names goes, or the batch.
        size_t bad = refusedLine(r->text());
        log::warn("analytics: the server refused ",
                  bad ? "line " + std::to_string(bad) + " of " : "", "a batch of ", sent,
                  " event(s): ", r->text());
        // Line numbers count from 1. A line cut from inside the batch can't be expressed by the
        // head mark, hence the full rewrite; with no usable number the whole batch goes.
        if (bad >= 1 && bad <= sent) {
            bytes_ -= lines_[bad - 1].size() + 1;
            lines_.erase(lines_.begin() + long(bad - 1));
            rewrite();
        } else {
            forgetFront(sent);
            persistHead();
        }
        return;
    }
    // The waits run 2, 4, 8 and so on to 256, then stay at 300 seconds.
    retry_ = retry_ == 0 ? kFirstRetrySeconds : std::min(retry_ * 2, kMaxRetrySeconds);
    nextTry_ = now() + retry_;
}

void AnalyticsUpload::poll() {
    if (sending_) {
        if (!sending_->done()) return;
        answered();
    }
    if (lines_.empty() || now() < nextTry_) return;
    // Offline the queue waits; nothing is tried, so nothing fails.
    if (engine_.device().internetReachability == Reachability::NotReachable) return;
    // A full batch of 100 lines does not wait for the gathering time.
    if (now() - firstQueuedAt_ < kGatherSeconds && lines_.size() < kMaxBatchLines) return;
    send();
}

std::shared_ptr<AnalyticsUpload> attachAnalyticsUpload(Engine& engine,
                                                       const std::filesystem::path& dataDir) {
    auto up = std::make_shared<AnalyticsUpload>(engine, dataDir / AnalyticsUpload::kFileName);
    engine.provide(up);
    // The hook holds only a weak pointer, so it doesn't keep the upload alive and does nothing
    // once its owners are gone.
    std::weak_ptr<AnalyticsUpload> weak = up;
    engine.addHook(Phase::EndOfFrame, [weak] {
        if (auto u = weak.lock()) u->poll();
    });
    return up;
}

}  // namespace engine
