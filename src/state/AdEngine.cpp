/*
 * Forwards each ad request to the function that connect stored for it, and skips the ones left
 * empty.
 */
#include "state/AdEngine.h"

#include <utility>

namespace state {
namespace {
AdEngine::Calls& calls() {
    static AdEngine::Calls c;
    return c;
}
void call(const std::function<void()>& fn) {
    if (fn) fn();
}
}  // namespace

void AdEngine::connect(Calls c) {
    // Replaces the whole set, so a function left empty in c turns its request into a no-op.
    calls() = std::move(c);
}

void AdEngine::fullAd() {
    call(calls().fullAd);
}
void AdEngine::videoAd() {
    call(calls().videoAd);
}
void AdEngine::HideAds() {
    call(calls().HideAds);
}
void AdEngine::UnHideAds() {
    call(calls().UnHideAds);
}

}  // namespace state
