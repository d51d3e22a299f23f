#pragma once
// What the game may ask about the screen, the device, the local clock and chance. The clock and
// the random source are injectable so that tests and replays control them.

#include <cstdint>
#include <optional>
#include <random>
#include <string>

#include "platform/core/datetime.h"

namespace engine {

enum class Orientation { LandscapeLeft, LandscapeRight, Portrait, PortraitUpsideDown };
enum class Reachability { NotReachable, ViaCarrierDataNetwork, ViaLocalAreaNetwork };

struct Screen {
    static constexpr int kNeverSleep = -1;
    int width = 1280;
    int height = 720;
    float dpi = 96;
    Orientation orientation = Orientation::LandscapeLeft;
    int sleepTimeout = 0;  // seconds; kNeverSleep keeps the display on
};

struct Device {
    std::string model;
    std::string uniqueIdentifier;
    std::string operatingSystem;
    std::string systemLanguage = "English";
    Reachability internetReachability = Reachability::ViaLocalAreaNetwork;

    // Fills model, OS and language from the running system.
    static Device describeHost();
    // The installation's random identifier from FILE, made and stored there the first time.
    static std::string loadOrCreateId(const std::string& file);
};

// Local date-time: the system clock, or a set time that then advances with frame time.
class Clock {
  public:
    DateTime now() const;
    void set(DateTime local);
    void useSystem() { fixed_.reset(); }
    bool isFixed() const { return fixed_.has_value(); }
    void advance(double unscaledSeconds);

  private:
    std::optional<DateTime> fixed_;
    double elapsed_ = 0;
};

// Uniform random numbers; Range(min, max) excludes max as the game expects.
class Random {
  public:
    Random();
    void seed(uint64_t s) { gen_.seed(s); }
    int range(int minInclusive, int maxExclusive);
    float range(float minInclusive, float maxInclusive);
    float value();  // [0, 1]
    uint64_t next() { return gen_(); }

  private:
    std::mt19937_64 gen_;
};

}  // namespace engine
