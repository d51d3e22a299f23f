// The maker's server behind its HTTP layer: any body posted to any endpoint is answered with a
// status and a one-line reason, never a crash, and nothing malformed is stored. The first byte
// of an input picks the endpoint, the rest is the body.
// fuzz-link: plimbo_server_core
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <future>
#include <memory>
#include <string>

#include "config.h"
#include "service.h"
#include "storage/storage.h"

namespace {

struct Server {
    std::filesystem::path file = std::filesystem::temp_directory_path() /
                                 ("plimbo-server-fuzz-" + std::to_string(getpid()) + ".sqlite");
    std::unique_ptr<server::Storage> storage;
    std::unique_ptr<server::Service> service;
    Server() {
        std::filesystem::remove(file);
        storage = server::openStorage("sqlite:" + file.string(), 1);
        service = std::make_unique<server::Service>(
            *storage, server::readConfig(PLIMBO_SOURCE_DIR "/server/plimbo-server.json"), nullptr);
    }
    ~Server() {
        service.reset();
        storage.reset();
        std::filesystem::remove(file);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Server s;
    if (size == 0) return 0;
    const auto& table = server::endpoints();
    const server::Endpoint& to = table[data[0] % table.size()];
    server::Request r;
    r.method = to.method;
    r.path = to.path;
    r.body.assign(reinterpret_cast<const char*>(data + 1), size - 1);
    r.contentType = "application/x-www-form-urlencoded";
    r.address = "127.0.0.1";
    s.service->clearRateLimits();
    // A write is answered from the writer thread once it is committed; every request is answered
    // exactly once (a request never answered would hang here, and the fuzzer reports a time-out).
    std::promise<server::Response> answered;
    std::atomic<int> replies{0};
    s.service->handle(r, [&](server::Response a) {
        if (replies++ == 0) answered.set_value(std::move(a));
    });
    server::Response answer = answered.get_future().get();
    if (replies != 1) __builtin_trap();
    if (answer.status < 200 || answer.status > 599) __builtin_trap();
    if (answer.status >= 400 && answer.body.find('\n') != std::string::npos) __builtin_trap();
    return 0;
}
