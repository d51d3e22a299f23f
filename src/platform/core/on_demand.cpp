/*
 * Wraps dlopen so that one failure text, built from a single dlerror() call, serves both the log
 * and the caller's string.
 */
#include "platform/core/on_demand.h"

#include "platform/core/log.h"

namespace engine {

void* openOnDemand(const char* file, const char* topic, const char* shown, std::string* problem) {
    void* l = dlopen(file, RTLD_LAZY | RTLD_LOCAL);
    if (!l) {
        const std::string why = std::string("cannot load ") + shown + " (" + dlerror() + ")";
        log::error(topic, ": ", why);
        if (problem) *problem = why;
    }
    return l;
}

}  // namespace engine
