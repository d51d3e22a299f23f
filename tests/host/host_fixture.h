#pragma once
// An engine with the desktop host attached over a fresh data directory of the test's own.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "platform/core/engine.h"
#include "platform/host/attach.h"
#include "platform/host/desktop_activity.h"
#include "platform/host/host_world.h"

class HostFixture : public ::testing::Test {
  protected:
    HostFixture();
    ~HostFixture() override;

    // A new engine over the same data directory, as at the next launch.
    void relaunch(engine::HostContext context = engine::HostContext::Running);
    void frames(int n);

    engine::HostWorld& world() { return *host.world; }
    engine::DesktopActivity& activity() { return *host.activity; }
    nlohmann::json lastCall() const {
        return engine::Diagnostics::toJson(eng->diagnostics().callList().back());
    }

    std::filesystem::path dir;  // scenes (none) and the user's data, side by side
    std::filesystem::path dataDir;
    std::unique_ptr<engine::Engine> eng;
    engine::DesktopHost host;
};
