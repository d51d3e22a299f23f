#pragma once
// The server's config file (JSON): the games and apps it serves, the ad networks' priority
// lists, the host-native banner marker, house ads and fill rates, country sources and limits.
// It is checked whole when it is read; a bad file names the key that is wrong and is not used
// (at start the server does not start, on SIGHUP the running config stays).

#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace server {

enum class AdFormat { banner, interstitial, rewarded };
inline constexpr std::array<const char*, 3> kAdFormatNames = {"banner", "interstitial", "rewarded"};
std::optional<AdFormat> adFormatNamed(std::string_view name);

struct AppLists {
    std::string banner, inter, reward;  // sent verbatim: "3#5", "3#1#5~1", "3#1"
};

struct Creative {
    std::string title, text, background, foreground, accent;
    int duration = 15;
    std::string click;
};

struct CountryRange {
    std::array<uint8_t, 16> network{};  // IPv4 as ::ffff:a.b.c.d
    int prefixBits = 0;                 // of the 128
    std::string country, shortForm;
};

struct Config {
    std::vector<std::string> games = {"1048"};
    std::map<std::string, AppLists> apps = {{"1116", {"3#5", "3#1#5~1", "3#1"}}};
    bool nativeBannerBlank = false;
    std::string nativeBlankMarker = "https://play.google.com/store/apps/developer?id=Vostrel+Games";
    std::string uidHashSecret;  // empty: the database keeps a generated one
    bool trustForwardedFor = false;

    int64_t maxRecords = 5000;
    int submissionsPerMinute = 20;
    int windowDays = 32;
    size_t maxBodyBytes = 8 * 1024;
    int64_t boardCacheMs = 1000;  // how old a board answer may be; 0: read for every answer

    std::vector<CountryRange> countries;

    // Fill rate 0 ... 1 per network ("1", "3") and format.
    std::map<std::string, std::array<double, 3>> fillRates = {{"1", {1, 1, 1}}, {"3", {1, 1, 1}}};
    std::array<std::vector<Creative>, 3> houseAds;
    bool randomPick = false;  // else round-robin

    bool knowsGame(const std::string& id) const;
};

// Throws std::runtime_error "FILE: KEY: what is wrong".
Config readConfig(const std::filesystem::path& file);
Config parseConfig(const std::string& text, const std::string& where);

// The priority-list grammar: ids joined by "#" ("3#5"), for interstitials followed by "~" and
// the type ("3#1#5~1").
bool validPriorityList(std::string_view text, bool withType);

}  // namespace server
