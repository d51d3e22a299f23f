#pragma once
// The endpoints of the maker's server; endpoints.cpp lists them with their paths and methods.
// Those that store something answer through the reply once it is committed.

#include "service.h"

namespace server {

// Leaderboard.
void saveScore(Call& call, const Reply& reply);
Response getScore(Call& call);
// Ad configuration and the desktop ad networks.
Response bannerList(Call& call);
Response interstitialList(Call& call);
Response rewardedList(Call& call);
Response nativeBannerProbe(Call& call);
void adFill(Call& call, const Reply& reply);
void adEvent(Call& call, const Reply& reply);
// Analytics and operations.
void events(Call& call, const Reply& reply);
Response health(Call& call);
Response metricsText(Call& call);

// 429 with the seconds to wait.
Response tooMany(int seconds);

}  // namespace server
