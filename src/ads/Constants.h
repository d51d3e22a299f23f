#pragma once
// Ad network 4's ids. The client carries no network 4, so nothing reads them; they stay for the
// server's lists that still name it.

class Constants {
  public:
    static constexpr const char* appId = "app7f3c9a1e52b84d06d1";
    static constexpr const char* zoneIdInterstitial = "vz4e8b20c7f9a13d5e62";
    static constexpr const char* zoneIdRewarded = "vz91d6f3a04c7be82f15";
    static constexpr const char* zoneIdBanner = "vzc0a57e9f3d1264b8a9";
};
