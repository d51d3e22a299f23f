/*
 * Passes each message to the installed sink first and then, by echo flag and level, to stderr. One
 * mutex guards sink, level and flag.
 */
#include "platform/core/log.h"

#include <cstdio>
#include <mutex>

namespace engine::log {
namespace {
std::mutex mu;
Level minLevel = Level::Info;
Sink sink;
bool echoToStderr = true;

const char* name(Level l) {
    switch (l) {
        case Level::Debug:
            return "debug";
        case Level::Info:
            return "info";
        case Level::Warning:
            return "warning";
        case Level::Error:
            return "error";
    }
    return "?";
}
}  // namespace

void write(Level level, std::string_view message) {
    // The lock is held while the sink runs, so a sink must not log or change the settings itself.
    std::lock_guard lock(mu);
    if (sink) sink(level, message);
    if ((!sink || echoToStderr) && level >= minLevel)
        std::fprintf(stderr, "plimbo %s: %.*s\n", name(level), int(message.size()), message.data());
}

void setLevel(Level level) {
    std::lock_guard lock(mu);
    minLevel = level;
}

Level level() {
    std::lock_guard lock(mu);
    return minLevel;
}

void setSink(Sink s, bool echo) {
    std::lock_guard lock(mu);
    sink = std::move(s);
    echoToStderr = echo || !sink;
}

Capture::Capture(bool echo) {
    setSink([this](Level, std::string_view m) { text_.append(m).append("\n"); }, echo);
}

Capture::~Capture() {
    // Must happen before text_ dies, since the sink holds this; no earlier sink is put back.
    setSink(nullptr);
}

int Capture::count(std::string_view needle) const {
    int n = 0;
    // Steps on by one, so overlapping matches count: "aa" is found twice in "aaa".
    for (size_t p = text_.find(needle); p != std::string::npos; p = text_.find(needle, p + 1))
        ++n;
    return n;
}

}  // namespace engine::log
