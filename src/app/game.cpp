/*
 * Puts the game together and drives it frame by frame. The constructor registers the types, resets
 * the statics, layers the settings, makes the engine and then attaches each service to it.
 * startScene only works out a name; start loads the scene it is given, after making up for what a
 * skipped boot scene would have done. From then on a caller advances the game with frame or step,
 * and both end in the same after-frame callback.
 */
#include "app/game.h"

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "ads/ads.h"
#include "app/excerpt.h"
#include "frontend/browser.h"
#include "frontend/frontend.h"
#include "leaderboard/leaderboard.h"
#include "platform/adsdk/desktop_ads.h"
#include "platform/anim/animation_system.h"
#include "platform/audio/audio_system.h"
#include "platform/core/config.h"
#include "platform/core/keep_alive.h"
#include "platform/core/scene_loader.h"
#include "platform/core/statics.h"
#include "platform/host/attach.h"
#include "platform/host/desktop_activity.h"
#include "platform/net/http_client.h"
#include "platform/physics/physics_world.h"
#include "platform/render/register.h"
#include "platform/sdl/frontend.h"
#include "platform/sdl/start_trace.h"
#include "platform/settings/settings.h"
#include "platform/ui/ui_system.h"
#include "runner/runner.h"
#include "state/state.h"
#include "worlds/worlds.h"

namespace app {
namespace fs = std::filesystem;

// A variable that is set but empty counts as unset. It is read again at each call, so a change to
// it shows in the next answer.
fs::path assetsDir() {
    if (const char* a = std::getenv("PLIMBO_ASSETS"); a && *a) return a;
    return PLIMBO_DATA_DIR;
}

fs::path dataDir(const Options& o) {
    return o.dataDir.empty() ? engine::defaultDataDir() : o.dataDir;
}

// These are only defaults: the constructor lays the config file and the arguments over them
// afterwards. The timeouts are kept as text and turned into numbers where the HTTP service is
// attached.
void applyDefaults(engine::Configuration& c) {
    // The maker's server; each endpoint is this base followed by its name, or its own
    // "url.NAME" setting.
    c.setDefault("server", "http://127.0.0.1:8077/");
    c.setDefault("app.id", "1116");
    c.setDefault("leaderboard.gameId", "1048");
    c.setDefault("url.appStorePage",
                 "https://play.google.com/store/apps/details?id=com.games.apps.main");
    c.setDefault("url.developerPage",
                 "https://play.google.com/store/apps/developer?id=Vostrel+Games");
    c.setDefault("http.connectTimeout", "5");
    c.setDefault("http.totalTimeout", "20");
    c.setDefault("device.internetReachability", "lan");
}

fs::path settingsFile(const fs::path& dir) {
    return dir / std::string(engine::kSettingsFileName);
}

// The flag belongs to the process and not to a Game, so a second Game skips all of it and uses the
// registrations of the first.
void registerEverything() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::registerCoreComponents();
    engine::registerRenderComponents();
    engine::registerUiComponents();
    engine::registerPhysicsComponents();
    engine::registerAnimComponents();
    engine::registerAudioComponents();
    state::registerStatics();
    frontend::registerTypes();
    runner::registerTypes();
    worlds::registerTypes();
    ads::registerTypes();
    leaderboard::registerTypes();
}

Game::Game(const Options& options, std::unique_ptr<engine::AudioBackend> audio)
    : options_(options) {
    registerEverything();
    // Each game starts from the process-start state, also the second one in a test process.
    engine::Statics::instance().resetAll();
    // Must follow the reset, which would wipe the chosen level out again.
    if (options_.level) engine::Statics::instance().set("Main.gameLevel", *options_.level);

    config_ = std::make_shared<engine::Configuration>();
    // Later sources win: the defaults, then plimbo.conf, then each --set in the order given, then
    // --server. A server named in the file and by --server ends up as the latter.
    applyDefaults(*config_);
    config_->readFile(engine::Configuration::defaultDir() / "plimbo.conf");
    for (auto& kv : options_.sets)
        config_->setFromArgument(kv);
    if (!options_.server.empty()) config_->set("server", options_.server);
    for (auto& problem : config_->urlProblems())
        engine::log::warn(problem);

    engine::sdl::traceStart("game: types registered, config read");
    engine_ = std::make_unique<engine::Engine>(assetsDir());
    engine::sdl::traceStart("game: engine made");
    auto& e = *engine_;
    e.setFixedStep(options_.headless);
    // Seeded before anything is attached or loaded, so that all later draws from the engine's
    // generator follow from the seed.
    if (options_.seed) e.random().seed(*options_.seed);
    fs::path data = dataDir(options_);
    e.device() = engine::Device::describeHost();
    // The line above replaces the whole device record, so the stored id has to be put in after it.
    e.device().uniqueIdentifier = engine::Device::loadOrCreateId((data / "device-id").string());
    // The desktop has no carrier; a player can still tell the game it is offline.
    std::string reach = config_->get("device.internetReachability");
    // Only "none" and "carrier" change the record; "lan", an empty value and an unknown word leave
    // what describeHost gave, the last with a warning.
    if (reach == "none")
        e.device().internetReachability = engine::Reachability::NotReachable;
    else if (reach == "carrier")
        e.device().internetReachability = engine::Reachability::ViaCarrierDataNetwork;
    else if (!reach.empty() && reach != "lan")
        engine::log::warn("setting device.internetReachability = \"", reach,
                          "\" is not none, carrier or lan; using lan");

    e.provide<engine::Configuration>(config_);
    engine::attachSettings(e, engine::Settings::open(settingsFile(data)));
    engine::sdl::traceStart("game: settings open");
    engine::attachUi(e);
    // The GUI lays its textures out by their painted sizes, headless too.
    gui_.setTextureSizes(engine::sdl::guiTextureSizes());
    engine::attachPhysics(e);
    engine::attachAnimation(e);
    engine::attachAudio(e, std::move(audio));
    engine::sdl::traceStart("game: ui, physics, animation, audio attached");
    engine::attachHost(e, data);
    // The struct's own values are handed to getNumber as fallbacks.
    engine::HttpOptions http;
    http.connectTimeout = config_->getNumber("http.connectTimeout", http.connectTimeout);
    http.totalTimeout = config_->getNumber("http.totalTimeout", http.totalTimeout);
    engine::attachHttp(e, http);
    // A script settles every ad request itself; anything else asks the maker's server.
    engine::adsdk::attachAds(e, options_.script.empty() ? engine::adsdk::FillMode::Server
                                                        : engine::adsdk::FillMode::Script);
    // The opener keeps a reference to the engine, which lives on the heap behind engine_ and so
    // stays at one address.
    e.require<engine::adsdk::DesktopAds>().setOpener(
        [&e](const std::string& url) { browser::open(e, url, "an ad's click-through"); });
}

// Members go in reverse order: the callback and the GUI, then the engine, then this object's share
// of the configuration.
Game::~Game() = default;

// A missing file or a missing firstScene is normal and gives "Boot"; a file that is there but
// wrong throws. So {} gives "Boot", while {"firstScene": 3} is an error that quotes the 3.
std::string Game::startScene() const {
    if (!options_.scene.empty()) return options_.scene;
    // The engine has read the same file already; without one it uses its defaults.
    const fs::path file = assetsDir() / "project.json";
    std::ifstream in(file);
    if (!in) return "Boot";
    nlohmann::json project;
    try {
        project = nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& e) {
        // Rethrown as a SceneError naming the file, so a caller has one error type to catch for a
        // bad start.
        throw engine::SceneError(file.string() + ": " + e.what());
    }
    if (!project.is_object() || !project.contains("firstScene")) return "Boot";
    const auto& first = project["firstScene"];
    if (!first.is_string() || first.get<std::string>().empty())
        throw engine::SceneError(file.string() + ": firstScene must be the name of a scene, not " +
                                 jsonExcerpt(first));
    return first.get<std::string>();
}

// The persistent objects are made before the load, so the objects of the new scene can already
// find them.
void Game::start(const std::string& scene) {
    if (scene != "Boot") {
        makePersistentObjects();
        // Only the boot scene hides the host's splash view; a run that skips it has none.
        if (auto* host = engine_->service<engine::DesktopActivity>()) host->hideSplashView();
    }
    engine_->loadSceneNow(scene);
}

// The look-up by name keeps a second call from making a second set. A project without the prefab
// is passed over silently.
void Game::makePersistentObjects() {
    auto& e = *engine_;
    if (!e.find("Persistent") && e.loader().prefabExists("Persistent"))
        e.instantiate("Persistent", {}, {});
}

// The GUI pass comes after the engine's step, so it draws from the state this frame has reached,
// and the callback comes last, when both are done.
void Game::frame() {
    auto& e = *engine_;
    e.step();
    gui_.begin(e.screen().width, e.screen().height, e.input());
    e.guiPass(gui_);
    if (afterFrame_) afterFrame_();
}

// Unlike frame, this runs no GUI pass.
void Game::step(double realDelta) {
    engine_->step(realDelta);
    if (afterFrame_) afterFrame_();
}

}  // namespace app
