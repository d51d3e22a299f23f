#pragma once
// The ground both desktop ad networks stand on: where fills come from (the maker's server or a
// script), what is on screen, the reports of what became of each ad, and one queue that hands
// every answer to the game on the main thread, in the poll at the start of a frame. Every call
// into a network and every report out of one is recorded in Diagnostics under "net1" / "net3".

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/adsdk/ad_screen.h"
#include "platform/adsdk/fill_source.h"

namespace engine {
class Engine;
}

namespace engine::adsdk {

class ScriptedFills;

enum class FillMode { Server, Script };

class DesktopAds {
  public:
    DesktopAds(Engine& engine, FillMode mode);
    ~DesktopAds();
    DesktopAds(const DesktopAds&) = delete;
    DesktopAds& operator=(const DesktopAds&) = delete;

    // Requests still waiting in the old source are dropped.
    void useFills(FillMode mode);
    FillMode fillMode() const { return mode_; }
    ScriptedFills* scripted();  // null unless the script settles the fills

    AdScreen& screen() { return screen_; }
    const AdScreen& screen() const { return screen_; }
    double now() const;
    // How a click-through opens its address (the app wires the browser in); unset: recorded only.
    void setOpener(std::function<void(const std::string& url)> open) { opener_ = std::move(open); }

    // --- For the networks -------------------------------------------------------------------
    void request(const FillRequest& request, FillSource::Answer answer);
    void initialize(int network, const std::string& gameId, FillSource::InitDone done);
    // Runs fn in the next poll.
    void later(std::function<void()> fn);
    // A call into network 1 or 3, for the record.
    void record(int network, std::string op, nlohmann::json args = nlohmann::json::array());
    // A report of the network to the game: recorded, then run; one that throws is logged and
    // does not stop the others.
    void deliver(int network, std::string report, nlohmann::json args,
                 const std::function<void()>& fn);
    // Puts a full-screen ad up with its reports to the server; false when one is up already.
    bool showFullscreen(const FillRequest& request, const Fill& fill, FullscreenReports reports);
    void showBanner(const FillRequest& request, const Fill& fill, bool top,
                    std::function<void()> clicked);
    void hideBanner();

    // Main thread, once per frame.
    void poll();
    nlohmann::json state() const;

  private:
    void open(const std::string& url);

    Engine& engine_;
    FillMode mode_;
    std::unique_ptr<FillSource> source_;
    AdScreen screen_;
    std::function<void(const std::string&)> opener_;
    std::vector<std::function<void()>> later_;
    std::string bannerImpression_;  // the banner showing now, reported once
};

// Provides DesktopAds, Network1 and Network3 as engine services and polls them after the HTTP
// client in every frame.
void attachAds(Engine& engine, FillMode mode);

}  // namespace engine::adsdk
