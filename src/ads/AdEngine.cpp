#include "ads/AdEngine.h"

AdEngine* AdEngine::_instance = nullptr;
bool AdEngine::rewardEarned = false;

// No ad network is wired to the desktop build yet: every request is answered by "no ad", which
// callers never see.
void AdEngine::fullAd() {}
void AdEngine::videoAd() {}
void AdEngine::HideAds() {}
void AdEngine::UnHideAds() {}
