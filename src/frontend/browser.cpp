#include "frontend/browser.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/net/web_address.h"

extern char** environ;

namespace browser {

std::optional<std::string> check(std::string_view url) {
    return engine::webAddressProblem(url);
}

bool launch(const std::string& url, const std::string& program, std::string* why) {
    std::vector<char*> argv = {const_cast<char*>(program.c_str()), const_cast<char*>(url.c_str()),
                               nullptr};
    pid_t pid = 0;
    int err = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (err != 0) {
        if (why) *why = program + ": " + std::strerror(err);
        return false;
    }
    // The browser opener may outlive this call; its exit status is not ours to wait for here.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

void open(engine::Engine& engine, const std::string& url, std::string_view setting) {
    if (auto bad = check(url)) {
        engine::log::warn("not opening \"", url, "\" from setting ", setting, ": ", *bad);
        return;
    }
    engine.diagnostics().call(engine.frame(), "browser", "open", nlohmann::json::array({url}));
    // The fixed step is the headless game's: no player, no browser.
    if (engine.fixedStep()) return;
    std::string why;
    if (!launch(url, "xdg-open", &why)) engine::log::warn("could not open ", url, ": ", why);
}

}  // namespace browser
