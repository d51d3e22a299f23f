/*
 * Passes ad requests from the networks to the current fill source, and puts the resulting ads on
 * the screen. Answers come back out of poll(), which then runs the queued reports and updates the
 * screen. Clicks, completions and skips are reported to the source before the network's own
 * handler runs. attachAds hooks poll() into the frame, and without it no answer or queued report
 * would arrive.
 */
#include "platform/adsdk/desktop_ads.h"

#include "platform/adsdk/network1.h"
#include "platform/adsdk/network3.h"
#include "platform/adsdk/scripted_fills.h"
#include "platform/adsdk/server_fills.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace engine::adsdk {

namespace {
std::unique_ptr<FillSource> makeSource(Engine& e, FillMode mode) {
    if (mode == FillMode::Script) return std::make_unique<ScriptedFills>();
    return std::make_unique<ServerFills>(e);
}
const char* networkName(int network) {
    return network == 1 ? "net1" : "net3";
}
}  // namespace

DesktopAds::DesktopAds(Engine& engine, FillMode mode)
    : engine_(engine), mode_(mode), source_(makeSource(engine, mode)) {}

DesktopAds::~DesktopAds() = default;

void DesktopAds::useFills(FillMode mode) {
    if (mode == mode_) return;
    mode_ = mode;
    // Replacing the source destroys the old one along with the answers it holds. The early return
    // above keeps waiting requests when the mode is unchanged.
    source_ = makeSource(engine_, mode);
}

ScriptedFills* DesktopAds::scripted() {
    // The cast holds because mode_ and source_ are set together, here in the constructor and in
    // useFills.
    return mode_ == FillMode::Script ? static_cast<ScriptedFills*>(source_.get()) : nullptr;
}

double DesktopAds::now() const {
    return engine_.time().unscaledTime;
}

void DesktopAds::request(const FillRequest& request, FillSource::Answer answer) {
    source_->request(request, std::move(answer));
}

void DesktopAds::initialize(int network, const std::string& gameId, FillSource::InitDone done) {
    source_->initialize(network, gameId, std::move(done));
}

void DesktopAds::later(std::function<void()> fn) {
    later_.push_back(std::move(fn));
}

void DesktopAds::record(int network, std::string op, nlohmann::json args) {
    engine_.diagnostics().call(engine_.frame(), networkName(network), std::move(op),
                               std::move(args));
}

void DesktopAds::deliver(int network, std::string report, nlohmann::json args,
                         const std::function<void()>& fn) {
    // Recorded before the handler is checked, so Diagnostics has the report even when the game set
    // no handler.
    record(network, report, std::move(args));
    if (!fn) return;
    try {
        fn();
    } catch (const std::exception& e) {
        log::error("ads: the game's handler of ", networkName(network), " ", report,
                   " failed: ", e.what());
    }
}

void DesktopAds::open(const std::string& url) {
    if (auto why = clickProblem(url); !why.empty()) {
        log::warn("ads: not opening the click-through \"", url, "\": ", why);
        return;
    }
    if (opener_)
        opener_(url);
    else
        engine_.diagnostics().call(engine_.frame(), "browser", "open",
                                   nlohmann::json::array({url}));
}

bool DesktopAds::showFullscreen(const FillRequest& request, const Fill& fill,
                                FullscreenReports reports) {
    if (screen_.busy()) return false;
    const bool rewarded = request.format == AdFormat::Rewarded;
    FullscreenReports wrapped;
    // The callbacks outlive this call, so they hold their own copies of request and fill.
    wrapped.clicked = [this, request, fill, clicked = std::move(reports.clicked)] {
        source_->report(request, fill, "click");
        open(fill.creative.click);
        if (clicked) clicked();
    };
    wrapped.completed = [this, request, fill, completed = std::move(reports.completed)] {
        source_->report(request, fill, "complete");
        if (completed) completed();
    };
    wrapped.closed = [this, request, fill, rewarded,
                      closed = std::move(reports.closed)](bool done) {
        // A rewarded ad closed with done false reports "skip" and then runs closed(false); an
        // interstitial closed the same way sends the source nothing.
        if (rewarded && !done) source_->report(request, fill, "skip");
        if (closed) closed(done);
    };
    screen_.show({request, fill, now(), false}, std::move(wrapped));
    source_->report(request, fill, "impression");
    return true;
}

void DesktopAds::showBanner(const FillRequest& request, const Fill& fill, bool top,
                            std::function<void()> clicked) {
    BannerAd b{request, fill, top, nullptr};
    b.clicked = [this, request, fill, clicked = std::move(clicked)] {
        source_->report(request, fill, "click");
        open(fill.creative.click);
        if (clicked) clicked();
    };
    screen_.showBanner(std::move(b));
    // A banner shown again after a hide is the same impression.
    if (bannerImpression_ != fill.impression) source_->report(request, fill, "impression");
    // hideBanner leaves this id in place, so showing A, hiding it and showing A again reports one
    // impression. Only the last id is kept, so A, B, A reports three.
    bannerImpression_ = fill.impression;
}

void DesktopAds::hideBanner() {
    screen_.hideBanner();
}

void DesktopAds::poll() {
    source_->poll();
    std::vector<std::function<void()>> due;
    // Swapped out because a running fn may call later() and grow later_ during the loop; what it
    // adds waits for the next poll. Work queued by the source's answers above still runs in this
    // one.
    due.swap(later_);
    for (auto& fn : due)
        fn();
    screen_.update(now());
}

nlohmann::json DesktopAds::state() const {
    nlohmann::json s = screen_.state(now());
    s["fills"] = source_->name();
    s["waiting"] = source_->state();
    return s;
}

void attachAds(Engine& engine, FillMode mode) {
    auto ads = std::make_shared<DesktopAds>(engine, mode);
    engine.provide(ads);
    engine.provide(std::make_shared<Network1>(*ads));
    engine.provide(std::make_shared<Network3>(*ads));
    std::weak_ptr<DesktopAds> weak = ads;
    // The hook holds a weak pointer, so it does not keep DesktopAds alive and does nothing once it
    // is gone.
    engine.addHook(Phase::Physics, [weak] {
        if (auto a = weak.lock()) a->poll();
    });
}

}  // namespace engine::adsdk
