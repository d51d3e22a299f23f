#pragma once
// The three ad formats the desktop networks serve, named as the maker's server names them.

#include <optional>
#include <string_view>

namespace engine::adsdk {

enum class AdFormat { Banner, Interstitial, Rewarded };

std::string_view formatName(AdFormat f);  // "banner", "interstitial", "rewarded"
std::optional<AdFormat> formatNamed(std::string_view name);

}  // namespace engine::adsdk
