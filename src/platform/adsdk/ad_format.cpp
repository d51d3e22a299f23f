/*
 * Maps ad formats to their names and back through one table, so both directions agree. Matching is
 * exact; a format outside the table gives "?", which formatNamed does not accept.
 */
#include "platform/adsdk/ad_format.h"

namespace engine::adsdk {
namespace {
struct Named {
    AdFormat format;
    std::string_view name;
};
constexpr Named kNames[] = {
    {AdFormat::Banner, "banner"},
    {AdFormat::Interstitial, "interstitial"},
    {AdFormat::Rewarded, "rewarded"},
};
}  // namespace

std::string_view formatName(AdFormat f) {
    for (auto& n : kNames)
        if (n.format == f) return n.name;
    return "?";
}

std::optional<AdFormat> formatNamed(std::string_view name) {
    for (auto& n : kNames)
        if (n.name == name) return n.format;
    return std::nullopt;
}

}  // namespace engine::adsdk
