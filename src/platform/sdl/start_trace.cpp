#include "platform/sdl/start_trace.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/core/log.h"

namespace engine::sdl {

namespace {
using Clock = std::chrono::steady_clock;
// Set while the program's statics are made, before main: the zero of every mark.
const Clock::time_point kLoaded = Clock::now();
const bool kTracing = [] {
    const char* v = std::getenv("PLIMBO_TRACE_START");
    return v && *v && *v != '0';
}();
const std::thread::id kMainThread = std::this_thread::get_id();
}  // namespace

void traceStart(std::string_view stage) {
    if (!kTracing) return;
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - kLoaded).count();
    const bool main = std::this_thread::get_id() == kMainThread;
    log::info("start: ", stage, " at ", int(ms * 10) / 10.0, " ms", main ? "" : " (other thread)");
}

}  // namespace engine::sdl
