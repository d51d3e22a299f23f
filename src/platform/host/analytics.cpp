#include "platform/host/analytics.h"

#include <system_error>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/host/analytics_upload.h"

namespace engine {

// Text that is not UTF-8 is written with replacement characters rather than refused.
constexpr auto kReplace = nlohmann::json::error_handler_t::replace;

Analytics::Analytics(Engine& engine, std::filesystem::path file, uintmax_t maxBytes)
    : engine_(engine), file_(std::move(file)), maxBytes_(maxBytes) {}

bool Analytics::open() {
    if (out_.is_open() && out_.good()) return true;
    out_.close();
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    size_ = std::filesystem::file_size(file_, ec);
    if (ec) size_ = 0;
    out_.clear();
    out_.open(file_, std::ios::app);
    return out_.is_open();
}

void Analytics::startNewFileIfFull(size_t adding) {
    if (size_ == 0 || size_ + adding <= maxBytes_) return;
    out_.close();
    std::error_code ec;
    auto older = file_;
    older += ".1";
    std::filesystem::rename(file_, older, ec);
    if (ec) {
        // Kept as it is, and tried again at the next launch.
        log::warn("analytics: cannot move ", file_.string(), " aside: ", ec.message());
        out_.open(file_, std::ios::app);
        size_ = 0;
        return;
    }
    open();
}

void Analytics::logEvent(const std::string& name, const nlohmann::json& params) {
    engine_.diagnostics().call(engine_.frame(), "analytics", name, params);
    if (name.empty() || !(params.is_object() || params.is_null())) {
        log::error("analytics: event \"", name, "\" not recorded: ",
                   name.empty() ? "the event has no name" : "its parameters are not an object",
                   " (", params.dump(-1, ' ', false, kReplace), ")");
        return;
    }
    // The server's copy goes first: a local file that cannot be written loses nothing there.
    if (auto* upload = engine_.service<AnalyticsUpload>()) upload->enqueue(name, params);
    nlohmann::json line = {{"time", engine_.clock().now().iso()},
                           {"event", name},
                           {"params", params.is_null() ? nlohmann::json::object() : params}};
    // One flushed line per event: a killed process loses nothing already logged.
    if (open()) {
        const std::string text = line.dump(-1, ' ', false, kReplace) + '\n';
        startNewFileIfFull(text.size());
        out_ << text;
        out_.flush();
        if (out_.good()) size_ += text.size();
    }
    if (!out_.good()) {
        if (!failed_) log::error("analytics: cannot write ", file_.string());
        failed_ = true;
        return;
    }
    failed_ = false;
}

}  // namespace engine
