// The maker's server behind its HTTP layer: any body posted to any endpoint is answered with a
// status and a one-line reason, never a crash, and nothing malformed is stored. The first byte
// of an input picks the endpoint, the rest is the body.
// fuzz-link: plimbo_server_core
#include <unistd.h>

#include <cstdint>
#include <filesystem>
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
    server::Response answer = s.service->handle(r);
    if (answer.status < 200 || answer.status > 599) __builtin_trap();
    if (answer.status >= 400 && answer.body.find('\n') != std::string::npos) __builtin_trap();
    return 0;
}
