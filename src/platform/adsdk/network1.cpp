/*
 * Turns each ad object's load and show into a request and a full-screen showing on DesktopAds, and
 * the results into the handlers set on that object. A fill is stored by load(), used up by a
 * successful show(), and has to be loaded again for another showing.
 */
#include "platform/adsdk/network1.h"

#include "platform/adsdk/desktop_ads.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace engine::adsdk {

namespace {
constexpr int kNetwork = 1;
}

Network1* Network1::of(Engine& engine) {
    return engine.service<Network1>();
}

std::shared_ptr<Net1Ad> Network1::createInterstitial() {
    ads_.record(kNetwork, "createInterstitial");
    // Made as a shared_ptr because load() and show() call shared_from_this().
    return std::make_shared<Net1Ad>(ads_, AdFormat::Interstitial);
}

std::shared_ptr<Net1Ad> Network1::createRewarded() {
    ads_.record(kNetwork, "createRewarded");
    return std::make_shared<Net1Ad>(ads_, AdFormat::Rewarded);
}

void Net1Ad::load() {
    ads_.record(kNetwork, "load", nlohmann::json::array({formatName(format_)}));
    std::shared_ptr<Net1Ad> self = shared_from_this();
    ads_.request({kNetwork, format_, ""}, [self](const FillAnswer& a) {
        auto args = nlohmann::json::array({formatName(self->format_)});
        if (a.kind == FillAnswer::Kind::Fill) {
            // Stored before onLoaded runs, so the handler can already call show().
            self->fill_ = a.fill;
            self->ads_.deliver(kNetwork, "onLoaded", args, self->onLoaded);
            return;
        }
        std::string error = a.kind == FillAnswer::Kind::NoFill ? "no fill" : a.error;
        args.push_back(error);
        self->ads_.deliver(kNetwork, "onFailedToLoad", args, [self, error] {
            if (self->onFailedToLoad) self->onFailedToLoad(error);
        });
    });
}

void Net1Ad::show() {
    auto args = nlohmann::json::array({formatName(format_)});
    ads_.record(kNetwork, "show", args);
    if (!fill_) {
        log::warn("ads: network 1 ", formatName(format_), " shown before it loaded; nothing shown");
        return;
    }
    // The ad on screen stays alive for its reports, even when the game has made a new one.
    std::shared_ptr<Net1Ad> self = shared_from_this();
    // The handler is named by member pointer and read when the report is made, so one set after
    // show() still counts.
    auto report = [self, args](const char* name, std::function<void()> Net1Ad::*handler) {
        self->ads_.deliver(kNetwork, name, args, (*self).*handler);
    };
    FullscreenReports reports;
    reports.clicked = [report] { report("onClicked", &Net1Ad::onClicked); };
    reports.completed = [report] { report("onVideoCompleted", &Net1Ad::onVideoCompleted); };
    reports.closed = [report](bool) { report("onClosed", &Net1Ad::onClosed); };
    // A refused showing leaves fill_ in place, so the same ad can be shown once the screen is
    // free.
    if (!ads_.showFullscreen({kNetwork, format_, ""}, *fill_, std::move(reports))) {
        log::warn("ads: network 1 ", formatName(format_), " not shown: another ad is on screen");
        return;
    }
    fill_.reset();  // one showing per loaded ad
    // Queued so that onShown does not run inside the game's call to show().
    ads_.later([report] { report("onShown", &Net1Ad::onShown); });
}

}  // namespace engine::adsdk
