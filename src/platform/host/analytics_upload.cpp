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

std::string utcIso(const DateTime& local) {
    DateTime utc;
    utc.ticks = local.utcTicks();
    return utc.iso() + "Z";
}

// The server takes strings and numbers only.
nlohmann::json flatParams(const nlohmann::json& params) {
    nlohmann::json out = nlohmann::json::object();
    if (!params.is_object()) return out;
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

double AnalyticsUpload::now() const {
    return engine_.time().unscaledTime;
}

void AnalyticsUpload::load() {
    std::ifstream in(file_);
    size_t bad = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.empty()) continue;
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded() || !j.is_object() || line.size() >= kMaxBatchBytes) {
            ++bad;
            continue;
        }
        push(std::move(line));
    }
    if (bad) log::warn("analytics: ", bad, " unreadable line(s) of ", file_.string(), " left out");
    if (bad) save();
    if (!lines_.empty()) firstQueuedAt_ = now() - kGatherSeconds;  // an old queue goes at once
}

void AnalyticsUpload::push(std::string line) {
    bytes_ += line.size() + 1;
    lines_.push_back(std::move(line));
    while (bytes_ > kMaxQueueBytes && !lines_.empty())
        dropOldest();
}

void AnalyticsUpload::dropOldest() {
    if (dropped_ == 0)
        log::warn("analytics: the upload queue is full (", kMaxQueueBytes / 1024,
                  " KiB); the oldest events are dropped");
    bytes_ -= lines_.front().size() + 1;
    lines_.pop_front();
    if (inFlight_ > 0) --inFlight_;  // it went out already; the answer must not take another
    ++dropped_;
}

void AnalyticsUpload::enqueue(const std::string& name, const nlohmann::json& params) {
    nlohmann::json event = {
        {"time", utcIso(engine_.clock().now())}, {"name", name}, {"params", flatParams(params)}};
    std::string line = event.dump(-1, ' ', false, kReplace);
    if (line.size() >= kMaxBatchBytes) {
        log::warn("analytics: event \"", name, "\" is too large to send (", line.size(),
                  " bytes); kept only in the local file");
        return;
    }
    if (lines_.size() == inFlight_) firstQueuedAt_ = now();
    const size_t before = dropped_;
    push(line);
    if (dropped_ != before) {
        save();
        return;
    }
    std::ofstream out(file_, std::ios::app);
    out << line << '\n';
    out.flush();
    if (!out.good() && !fileFailed_) {
        log::error("analytics: cannot write ", file_.string(),
                   "; the unsent events are kept until the game ends");
        fileFailed_ = true;
    }
}

void AnalyticsUpload::save() {
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    const auto tmp = file_.string() + ".tmp";
    {
        std::ofstream out(tmp, std::ios::trunc);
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
    if (ec && !fileFailed_)
        log::error("analytics: cannot replace ", file_.string(), ": ", ec.message());
    fileFailed_ = bool(ec);
}

void AnalyticsUpload::removeFront(size_t n) {
    for (size_t i = 0; i < n && !lines_.empty(); ++i) {
        bytes_ -= lines_.front().size() + 1;
        lines_.pop_front();
    }
}

void AnalyticsUpload::send() {
    auto* http = engine_.service<HttpClient>();
    auto* config = engine_.service<Configuration>();
    if (!http || !config) return;
    std::string body;
    size_t n = 0;
    for (auto& l : lines_) {
        if (n == kMaxBatchLines || (n > 0 && body.size() + l.size() + 1 > batchBytes_)) break;
        body += l;
        body += '\n';
        ++n;
    }
    inFlight_ = n;
    sending_ = http->post(config->endpoint("events"), std::move(body), kContentType);
}

void AnalyticsUpload::answered() {
    auto r = std::move(sending_);
    sending_ = nullptr;
    const size_t sent = inFlight_;
    inFlight_ = 0;
    if (r->ok()) {
        removeFront(sent);
        save();
        retry_ = 0;
        batchBytes_ = kMaxBatchBytes;
        firstQueuedAt_ = lines_.empty() ? -1 : now() - kGatherSeconds;
        if (dropped_) {
            log::warn("analytics: ", dropped_, " event(s) were lost while the queue was full");
            dropped_ = 0;
        }
        return;
    }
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
        if (bad >= 1 && bad <= sent) {
            bytes_ -= lines_[bad - 1].size() + 1;
            lines_.erase(lines_.begin() + long(bad - 1));
        } else {
            removeFront(sent);
        }
        save();
        return;
    }
    retry_ = retry_ == 0 ? kFirstRetrySeconds : std::min(retry_ * 2, kMaxRetrySeconds);
    nextTry_ = now() + retry_;
}

void AnalyticsUpload::poll() {
    if (sending_) {
        if (!sending_->done()) return;
        answered();
    }
    if (lines_.empty() || now() < nextTry_) return;
    if (now() - firstQueuedAt_ < kGatherSeconds && lines_.size() < kMaxBatchLines) return;
    send();
}

std::shared_ptr<AnalyticsUpload> attachAnalyticsUpload(Engine& engine,
                                                       const std::filesystem::path& dataDir) {
    auto up = std::make_shared<AnalyticsUpload>(engine, dataDir / AnalyticsUpload::kFileName);
    engine.provide(up);
    std::weak_ptr<AnalyticsUpload> weak = up;
    engine.addHook(Phase::EndOfFrame, [weak] {
        if (auto u = weak.lock()) u->poll();
    });
    return up;
}

}  // namespace engine
