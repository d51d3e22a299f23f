#pragma once
// Where the desktop networks get their ads: the maker's server, or a headless script that
// settles each request itself. Both answer on the main thread, in poll(), never inside the call
// that asked.

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/adsdk/creative.h"

namespace engine::adsdk {

struct FillRequest {
    int network = 0;  // 1 or 3
    AdFormat format = AdFormat::Interstitial;
    std::string unit;  // network 3's ad unit id; empty for network 1
};

class FillSource {
  public:
    using Answer = std::function<void(const FillAnswer&)>;
    using InitDone = std::function<void(bool ok, const std::string& error)>;

    virtual ~FillSource() = default;
    virtual const char* name() const = 0;
    // Asks for one ad; answer runs in a later poll (or never, for a network that never answers).
    virtual void request(const FillRequest& request, Answer answer) = 0;
    // A network's own start-up (network 3); done runs in a later poll.
    virtual void initialize(int network, const std::string& gameId, InitDone done) = 0;
    // What became of a filled ad: "impression", "click", "complete" or "skip".
    virtual void report(const FillRequest& request, const Fill& fill, std::string_view event) = 0;
    virtual void poll() = 0;
    // Requests still waiting for their answer, for the driver's dump.
    virtual nlohmann::json state() const = 0;
};

// The key of a request in messages and dumps: "3 interstitial".
std::string describe(int network, AdFormat format);

}  // namespace engine::adsdk
