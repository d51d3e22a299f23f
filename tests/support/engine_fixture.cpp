/*
 * Sets up what the engine tests share: the test components in the engine's registry, and a data
 * folder that lives as long as its DataDir.
 */
#include "support/engine_fixture.h"

#include <unistd.h>

#include <random>

namespace coretest {

const engine::HandlerTable<Probe> Probe::handlers = {
    {"ping", &Probe::ping},
    {"pressedBy", &Probe::pressedBy},
};

void registerTestTypes() {
    // The registry outlives a single test and SetUp calls this for each one, so the types are
    // added just once.
    static bool done = false;
    if (done) return;
    done = true;
    auto& r = engine::Registry::instance();
    r.add<Probe>("Probe");
    r.add<Linker>("Linker");
}

DataDir::DataDir() {
    std::random_device rd;
    dir_ = std::filesystem::temp_directory_path() /
           ("plimbo-test-" + std::to_string(getpid()) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(dir_ / "scenes");
    std::filesystem::create_directories(dir_ / "prefabs");
}

DataDir::~DataDir() {
    // With an error code, remove_all reports a failure without throwing, which a destructor must
    // not do.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

void DataDir::write(const std::string& relative, const std::string& text) {
    auto p = dir_ / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << text;
}

}  // namespace coretest
