#pragma once
// The endpoints of the maker's server; endpoints.cpp lists them with their paths and methods.

#include "service.h"

namespace server {

// Leaderboard.
Response saveScore(Call& call);
Response getScore(Call& call);
// Ad configuration and the desktop ad networks.
Response bannerList(Call& call);
Response interstitialList(Call& call);
Response rewardedList(Call& call);
Response nativeBannerProbe(Call& call);
Response adFill(Call& call);
Response adEvent(Call& call);
// Analytics and operations.
Response events(Call& call);
Response health(Call& call);
Response metricsText(Call& call);

// 429 with the seconds to wait.
Response tooMany(int seconds);

}  // namespace server
