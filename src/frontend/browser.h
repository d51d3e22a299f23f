#pragma once
// Opening a web page in the player's browser, for the exit prompt's store pages. Only http and
// https addresses are opened; the address goes to xdg-open as one argument, never through a
// shell. Every request that passes the check is recorded in the diagnostics under "browser";
// a headless game only records it.

#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Engine;
}

namespace browser {

// Why url must not be opened, or nothing when it is a plain http or https address.
std::optional<std::string> check(std::string_view url);

// Starts program (xdg-open) with url as its only argument and does not wait for it. Returns
// false with *why when it could not be started.
bool launch(const std::string& url, const std::string& program = "xdg-open",
            std::string* why = nullptr);

// Checks url, records the request and, in a windowed game, launches the browser. setting names
// where the address came from, for the message when it is refused.
void open(engine::Engine& engine, const std::string& url, std::string_view setting);

}  // namespace browser
