/*
 * Turns the game's operations into by-name calls on the host: the public methods box their
 * arguments and state the result kind they expect, and the private call() does the rest. It takes
 * the HostWorld from the engine's services on each call and keeps no handle in between, so a class
 * or instance replaced in the world is picked up by the next call.
 */
#include "platform/host/host_bridge.h"

#include "platform/core/engine.h"
#include "platform/host/host_error.h"
#include "platform/host/host_world.h"

namespace engine {

std::optional<Boxed> HostBridge::call(std::string_view method, std::span<const Boxed> args,
                                      std::optional<BoxKind> result) {
    // Recorded before the world is looked up, so the entry exists even when a step below throws.
    engine_.diagnostics().call(engine_.frame(), "host", std::string(method), toJson(args));
    auto* world = engine_.service<HostWorld>();
    if (!world)
        throw HostCallError(HostCallError::Reason::MissingClass, std::string(kActivityClass), "",
                            "host class " + std::string(kActivityClass) +
                                " not found: no host attached (calling " + std::string(method) +
                                ")");
    // The handles close on the way out whether or not the call throws.
    HostRef cls = world->findClass(kActivityClass);
    HostRef ctx = world->getStaticObject(cls, kContextField);
    auto value = world->callMethod(ctx, method, args, result);
    ctx.release();
    cls.release();
    return value;
}

void HostBridge::setBuildForGplay(std::string build) {
    const Boxed args[] = {std::move(build)};
    call("setBuildForGplay", args, std::nullopt);
}

void HostBridge::set_AppId(std::string appId) {
    const Boxed args[] = {std::move(appId)};
    call("set_AppId", args, std::nullopt);
}

bool HostBridge::isLogin() {
    // The dereference relies on callMethod, which throws unless a value of the requested kind came
    // back.
    return std::get<bool>(*call("isLogin", {}, BoxKind::Boolean));
}

void HostBridge::onSignInButtonClicked() {
    call("onSignInButtonClicked", {}, std::nullopt);
}

void HostBridge::onShowLeaderboardsRequested() {
    call("onShowLeaderboardsRequested", {}, std::nullopt);
}

void HostBridge::submitScoreOnGBoard(int score, std::string board) {
    // Order and types here form the signature, an int then a string, that the host's method must
    // match exactly; swapping the two would end in MissingMethod.
    const Boxed args[] = {score, std::move(board)};
    call("submitScoreOnGBoard", args, std::nullopt);
}

std::string HostBridge::ShareOption(std::string text) {
    const Boxed args[] = {std::move(text)};
    return std::get<std::string>(*call("ShareOption", args, BoxKind::String));
}

void HostBridge::hideSplashView() {
    call("hideSplashView", {}, std::nullopt);
}

void HostBridge::exit_Activity() {
    call("exit_Activity", {}, std::nullopt);
}

void HostBridge::IntializeIntertital() {
    call("IntializeIntertital", {}, std::nullopt);
}

void HostBridge::loadInterstital(bool alternate) {
    const Boxed args[] = {alternate};
    call("loadInterstital", args, std::nullopt);
}

void HostBridge::hideAds(bool hide) {
    const Boxed args[] = {hide};
    call("hideAds", args, std::nullopt);
}

void HostBridge::setAdLayout(int position, int second) {
    const Boxed args[] = {position, second};
    call("setAdLayout", args, std::nullopt);
}

}  // namespace engine
