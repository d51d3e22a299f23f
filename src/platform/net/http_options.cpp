#include "platform/net/http_options.h"

#include "platform/core/log.h"

namespace engine {
namespace {

// A time-out outside this range is a typing mistake (0.001, 1e300, inf), never a wish: curl
// would turn it into no time-out, or into one of a millisecond.
constexpr double kShortestTimeout = 0.1;
constexpr double kLongestTimeout = 3600;

void seconds(double& value, double fallback, const char* key) {
    if (value >= kShortestTimeout && value <= kLongestTimeout) return;
    log::warn("setting ", key, " must be from ", kShortestTimeout, " to ", kLongestTimeout,
              " s, not ", value, "; using ", fallback, " s");
    value = fallback;
}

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
    seconds(o.connectTimeout, d.connectTimeout, "http.connectTimeout");
    seconds(o.totalTimeout, d.totalTimeout, "http.totalTimeout");
    positive(o.maxResponseBytes, d.maxResponseBytes, "maxResponseBytes", " bytes");
    notNegative(o.lowSpeedBytes, d.lowSpeedBytes, "lowSpeedBytes");
    notNegative(o.lowSpeedSeconds, d.lowSpeedSeconds, "lowSpeedSeconds");
    return o;
}

}  // namespace engine
