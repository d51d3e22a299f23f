/*
 * Records the request, then sets the flag before running the callback, so the callback already
 * sees authenticated() as true; an empty callback is skipped.
 */
#include "platform/host/social.h"

#include "platform/core/engine.h"

namespace engine {

SocialSignIn::SocialSignIn(Engine& engine, std::string userName)
    : engine_(engine), userName_(std::move(userName)) {}

void SocialSignIn::authenticate(const std::function<void(bool)>& done) {
    engine_.diagnostics().call(engine_.frame(), "social", "authenticate", nlohmann::json::array());
    authenticated_ = true;
    if (done) done(true);
}

}  // namespace engine
