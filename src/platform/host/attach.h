#pragma once
// Installs the desktop host into an engine: the host world with the activity class, the
// social sign-in and the analytics service. Each is an engine service (service<HostWorld>(),
// service<DesktopActivity>(), service<SocialSignIn>(), service<Analytics>()). Attaching again
// replaces them; with the same data directory the profile and best scores come back.

#include <filesystem>
#include <memory>

namespace engine {

class Engine;
class HostWorld;
class DesktopActivity;
class SocialSignIn;
class Analytics;

enum class HostContext {
    Running,     // the activity class with "ctx" holding the running activity
    Unset,       // the activity class is there but "ctx" holds nothing
    NoActivity,  // no activity class at all
};

struct DesktopHost {
    std::shared_ptr<HostWorld> world;
    std::shared_ptr<DesktopActivity> activity;  // null with NoActivity
    std::shared_ptr<SocialSignIn> social;
    std::shared_ptr<Analytics> analytics;
};

// dataDir is the user's data directory; it is created when missing.
DesktopHost attachHost(Engine& engine, const std::filesystem::path& dataDir,
                       HostContext context = HostContext::Running);

}  // namespace engine
