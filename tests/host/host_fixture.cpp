/*
 * Gives each test its own temporary directory and an engine with the host attached, and takes the
 * old pair down before building another.
 */
#include "host_fixture.h"

#include <unistd.h>

namespace fs = std::filesystem;

HostFixture::HostFixture() {
    auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    // Parameterised suites have a slash in their names, as in Host/HostOverlay, which would nest
    // directories.
    for (char& c : name)
        if (c == '/') c = '_';
    dir = fs::temp_directory_path() / ("plimbo_host_" + std::to_string(getpid()) + "_" + name);
    fs::remove_all(dir);
    fs::create_directories(dir / "game");
    dataDir = dir / "user";
    relaunch();
}

HostFixture::~HostFixture() {
    host = {};
    eng.reset();
    std::error_code ec;
    fs::remove_all(dir, ec);
}

void HostFixture::relaunch(engine::HostContext context) {
    // The host is released before the engine it was attached to.
    host = {};
    eng.reset();
    eng = std::make_unique<engine::Engine>(dir / "game");
    host = engine::attachHost(*eng, dataDir, context);
}

void HostFixture::frames(int n) {
    for (int i = 0; i < n; ++i)
        eng->step();
}
