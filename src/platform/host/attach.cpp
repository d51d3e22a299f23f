/*
 * Builds the host's objects, registers them as engine services and returns them to the caller. The
 * activity is made before its class is defined, because the class keeps it in a static field, and
 * the upload is attached last, as a service that Analytics looks up at each event.
 */
#include "platform/host/attach.h"

#include <system_error>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/host/analytics.h"
#include "platform/host/analytics_upload.h"
#include "platform/host/desktop_activity.h"
#include "platform/host/host_bridge.h"
#include "platform/host/host_world.h"
#include "platform/host/local_user.h"
#include "platform/host/social.h"

namespace engine {

// A directory that can't be made is logged and the rest still goes ahead.
DesktopHost attachHost(Engine& engine, const std::filesystem::path& dataDir, HostContext context) {
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec)
        log::error("host: data directory ", dataDir.string(), " cannot be made: ", ec.message(),
                   "; the profile, scores and analytics are not kept");

    DesktopHost host;
    host.world = std::make_shared<HostWorld>();
    if (context != HostContext::NoActivity) {
        // The class static and the returned DesktopHost share this one activity.
        host.activity = std::make_shared<DesktopActivity>(engine, dataDir);
        defineActivityClass(*host.world, host.activity);
        if (context == HostContext::Unset)
            host.world->classNamed(kActivityClass)->setStatic(std::string(kContextField), nullptr);
    }
    host.social = std::make_shared<SocialSignIn>(engine, localUserName());
    host.analytics = std::make_shared<Analytics>(engine, dataDir / Analytics::kFileName);

    engine.provide(host.world);
    // The pointer is null here with NoActivity.
    engine.provide(host.activity);
    engine.provide(host.social);
    engine.provide(host.analytics);
    attachAnalyticsUpload(engine, dataDir);
    return host;
}

}  // namespace engine
