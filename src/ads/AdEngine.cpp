/*
 * Starts the ad engine and turns the server's answers into the network in use for each format.
 * awake settles the url, the app id and the device facts, and has to run before start, which posts
 * them in one request per format. A coroutine waits for each answer and hands it to
 * handleConfiguration, which parses the list and runs the format's init step. answerConfiguration
 * feeds the script driver's text into the same path. Apart from these, a probe fetched from url
 * decides whether the host's banner stays blank.
 */
#include "ads/AdEngine.h"

#include "ads/AdsManager.h"
#include "ads/VideoAdCalling.h"
#include "ads/ad_config.h"
#include "platform/core/config.h"
#include "platform/core/configuration.h"
#include "platform/core/engine.h"
#include "platform/host/host_bridge.h"
#include "platform/host/social.h"
#include "platform/net/http_client.h"
#include "platform/net/http_done.h"

AdEngine* AdEngine::_instance = nullptr;
bool AdEngine::net1InterstitialReady = false;
bool AdEngine::net1RewardedReady = false;
bool AdEngine::rewardEarned = false;
ads::AdEvent AdEngine::OnLoadingAd;
ads::AdEvent AdEngine::OnAdLoaded;
ads::AdEvent AdEngine::OnSorryPrompt;
ads::AdEvent AdEngine::OnInterLoadingAd;
ads::AdEvent AdEngine::OnInterAdLoaded;

namespace {
constexpr const char* kPackageName = "com.games.apps.main";
constexpr const char* kProductName = "Plimbo";
#ifndef PLIMBO_VERSION
#define PLIMBO_VERSION "0"
#endif

struct FormatRequest {
    std::string_view name;  // as the driver names it
    const char* endpoint;
    const char* routine;
};
// start takes these entries by position, so their order has to stay. The routine names are the
// keys under which start launches the requests and answerConfiguration stops them.
constexpr FormatRequest kFormats[] = {
    {"banner", "banner.aspx", "WaitForRequestBanner"},
    {"inter", "inter.aspx", "WaitForRequestIntertetial"},
    {"reward", "reward.aspx", "WaitForRequestVideo"},
};
}  // namespace

// UnHideAds is overloaded; the cast picks the form without an argument.
const engine::HandlerTable<AdEngine> AdEngine::handlers = {
    {"fullAd", &AdEngine::fullAd},
    {"videoAd", &AdEngine::videoAd},
    {"HideAds", &AdEngine::HideAds},
    {"UnHideAds", static_cast<void (AdEngine::*)()>(&AdEngine::UnHideAds)},
};

AdEngine::~AdEngine() {
    // If another engine has taken _instance over by now, the pointer is no longer this one's to
    // clear.
    if (_instance == this) _instance = nullptr;
}

void AdEngine::configure(engine::Config& c) {
    c.field("url", url);
}

void AdEngine::step(std::string_view name, const std::function<void()>& body) {
    engine().safeCall(this, name, body);
}

std::function<void()> AdEngine::report(std::function<void()> fn) {
    // The callbacks passed in hold a bare this, so the reference to the game object is tested at
    // the time of the call, before fn can touch the engine.
    engine::ObjectRef self = &gameObject();
    return [self, fn = std::move(fn)] {
        if (self) fn();
    };
}

void AdEngine::awake() {
    auto* config = engine().service<engine::Configuration>();
    if (url.empty() && config) url = config->endpoint("jsads1.aspx");
    appid = config ? config->get("app.id") : "";
    if (appid.empty()) appid = "1116";
    // The url has to be settled before this, since the coroutine reads the member when it sends
    // the request.
    startRoutine("TestUrl", TestUrl());
    _instance = this;
    if (auto* social = engine().service<engine::SocialSignIn>())
        social->authenticate([this](bool ok) {
            // A refusal here leaves is_login as it was, whereas Login stores either outcome.
            if (ok) is_login = true;
        });
    gatherDeviceFacts();
    engine::HostBridge(engine()).IntializeIntertital();
}

// Returns the state from before this attempt, even if the answer comes within the call; the new
// outcome is found in is_login or returned by the next call.
bool AdEngine::Login() {
    bool now = is_login;
    if (auto* social = engine().service<engine::SocialSignIn>())
        social->authenticate([this](bool ok) { is_login = ok; });
    return now;
}

void AdEngine::gatherDeviceFacts() {
    // The desktop has no package manager: the package is the game's own, its version the build's.
    std::string package = kPackageName;
    if (package.empty()) return;
    versionName = PLIMBO_VERSION;
    const auto& d = engine().device();
    language = d.systemLanguage;
    osVersion = d.operatingSystem;
    model = d.model;
    deviceId = d.uniqueIdentifier;
    appname = kProductName;
}

void AdEngine::start() {
    engine().screen().sleepTimeout = engine::Screen::kNeverSleep;
    startRoutine(kFormats[0].routine,
                 WaitForRequestBanner(postConfiguration(kFormats[0].endpoint)));
    startRoutine(kFormats[1].routine,
                 WaitForRequestIntertetial(postConfiguration(kFormats[1].endpoint)));
    startRoutine(kFormats[2].routine, WaitForRequestVideo(postConfiguration(kFormats[2].endpoint)));
    // The host's banner starts hidden; showBanner brings it up once it is asked for and the host
    // is the network in use.
    hideNativeBanner();
}

void AdEngine::update() {
    // Set again on each update, so a false written elsewhere lasts no longer than until the next
    // one.
    VideoAdCalling::is_reward_btn = true;
}

std::shared_ptr<engine::HttpRequest> AdEngine::postConfiguration(const char* endpoint) {
    auto* http = engine().service<engine::HttpClient>();
    auto* config = engine().service<engine::Configuration>();
    // The waiting coroutines take null for a failed transfer, so the init steps run even without
    // these services.
    if (!http || !config) return nullptr;
    return http->postForm(config->endpoint(endpoint), {{"id", deviceId},
                                                       {"AppId", appid},
                                                       {"appver", versionName},
                                                       {"osver", osVersion},
                                                       {"model", model},
                                                       {"appname", appname},
                                                       {"language", language}});
}

engine::Routine AdEngine::WaitForRequestBanner(std::shared_ptr<engine::HttpRequest> r) {
    // Without a request there is nothing to wait for, and the format is set up at once as after a
    // failed transfer.
    if (r) co_await engine::httpDone(r);
    handleConfiguration("banner", r && r->ok(), r ? r->text() : "");
}

engine::Routine AdEngine::WaitForRequestIntertetial(std::shared_ptr<engine::HttpRequest> r) {
    if (r) co_await engine::httpDone(r);
    handleConfiguration("inter", r && r->ok(), r ? r->text() : "");
}

engine::Routine AdEngine::WaitForRequestVideo(std::shared_ptr<engine::HttpRequest> r) {
    if (r) co_await engine::httpDone(r);
    handleConfiguration("reward", r && r->ok(), r ? r->text() : "");
}

// After a failed transfer the text is not parsed, but the init step still runs on the list as it
// stands; an empty one makes network 3 the network in use.
bool AdEngine::handleConfiguration(std::string_view format, bool ok, const std::string& text) {
    if (format == "banner") {
        if (ok) ads::parseIds(text, bannerPriority);
        step("WaitForRequestBanner", [this] { initBanner(); });
        // Stands outside the step above, so the wanted banner is asked for again even if
        // initBanner failed.
        bannerStepDone();
    } else if (format == "inter") {
        if (ok) ads::parseInterstitial(text, fulladType, fulladPriority);
        step("WaitForRequestIntertetial", [this] { initInterstitial(); });
    } else if (format == "reward") {
        if (ok) ads::parseIds(text, videoadPriority);
        step("WaitForRequestVideo", [this] { initRewarded(); });
    } else {
        return false;
    }
    return true;
}

// The routine is stopped first, or the server's late answer could still change the list given
// here. An unknown format stops and clears nothing and gets false.
bool AdEngine::answerConfiguration(std::string_view format, const std::string& text) {
    for (auto& f : kFormats)
        if (f.name == format) stopRoutine(f.routine);
    if (format == "banner") {
        bannerPriority.clear();
        // The index goes back with the list. Left at 2, it would lie past the end of a new list of
        // two entries, and initBanner would keep the old bannerId.
        bannerPriorityIndex = 0;
    } else if (format == "inter") {
        fulladPriority.clear();
        fullAdPriorityIndex = 0;
    } else if (format == "reward") {
        videoadPriority.clear();
        videoAdPriorityIndex = 0;
    }
    return handleConfiguration(format, true, text);
}

void AdEngine::initBanner() {
    if (bannerPriority.empty()) {
        bannerId = 3;
        return;
    }
    removeExtraBanId();
    // If the filter left no entry at the index, bannerId keeps its earlier value.
    if (bannerPriorityIndex < int(bannerPriority.size()))
        bannerId = bannerPriority[size_t(bannerPriorityIndex)];
    // Network 3 is set up here just when it is the one in use: for {5, 3} at index 0 it is not,
    // and Banner_load_failed does it when the banner moves on to 3.
    if (bannerId == 3) initializeNetwork3();
}

void AdEngine::initInterstitial() {
    initFullscreen(fulladPriority, FullsdkArray, fullAdPriorityIndex, fullAdId);
}

void AdEngine::initRewarded() {
    initFullscreen(videoadPriority, RewardedsdkArray, videoAdPriorityIndex, rewardAdId);
}

void AdEngine::initFullscreen(std::vector<int>& list, std::span<const int> supported, int index,
                              int& id) {
    if (list.empty()) {
        id = 3;
        return;
    }
    ads::removeUnsupported(list, supported);
    // Network 3 is set up wherever it stands in the list, because a later walk can reach it
    // without passing here again: {1, 3} at index 0 puts network 1 in use and still prepares 3.
    if (std::find(list.begin(), list.end(), 3) != list.end()) initializeNetwork3();
    if (index < int(list.size())) id = list[size_t(index)];
}

void AdEngine::initializeNetwork3() {
    if (AdsManager::instance) AdsManager::instance->InitializeAds();
}

void AdEngine::removeExtraBanId() {
    ads::removeUnsupported(bannerPriority, BannersdkArray);
}

engine::Routine AdEngine::TestUrl() {
    auto* http = engine().service<engine::HttpClient>();
    if (!http) co_return;
    auto r = co_await engine::httpDone(http->get(url));
    handleProbe(r->ok(), r->text());
}

void AdEngine::handleProbe(bool ok, const std::string& text) {
    auto* config = engine().service<engine::Configuration>();
    const std::string marker = config ? config->get("url.developerPage") : "";
    // The page has to equal the setting exactly. Without the test for an empty marker, a missing
    // setting would match an empty page and blank the host's banner.
    nativeAdBlank = ok && !marker.empty() && text == marker;
    // The banner list may have come first and put the host's banner up already.
    if (nativeAdBlank && bannerId == 5) step("TestUrl", [this] { hideNativeBanner(); });
}
