#include "platform/net/http_options.h"

#include "platform/core/log.h"

namespace engine {
namespace {

template <class T>
void positive(T& value, T fallback, const char* name, const char* unit) {
    if (value > 0) return;
    log::warn("http: option ", name, " must be above 0", unit, ", not ", value, "; using ",
              fallback, unit);
    value = fallback;
}

template <class T>
void notNegative(T& value, T fallback, const char* name) {
    if (value >= 0) return;
    log::warn("http: option ", name, " must not be negative, not ", value, "; using ", fallback);
    value = fallback;
}

}  // namespace

HttpOptions checkedOptions(HttpOptions o) {
    const HttpOptions d;
    positive(o.connectTimeout, d.connectTimeout, "connectTimeout", " s");
    positive(o.totalTimeout, d.totalTimeout, "totalTimeout", " s");
    positive(o.maxResponseBytes, d.maxResponseBytes, "maxResponseBytes", " bytes");
    notNegative(o.lowSpeedBytes, d.lowSpeedBytes, "lowSpeedBytes");
    notNegative(o.lowSpeedSeconds, d.lowSpeedSeconds, "lowSpeedSeconds");
    return o;
}

}  // namespace engine
