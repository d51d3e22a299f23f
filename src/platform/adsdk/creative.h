#pragma once
// What the maker's server answers to a fill request (adfill.aspx): no fill, or a fill with an
// impression id and a creative the desktop networks draw themselves. Anything malformed is a
// failed load with a reason, never a half-read creative on screen.

#include <string>
#include <string_view>

#include "platform/adsdk/ad_format.h"
#include "platform/core/math.h"

namespace engine::adsdk {

struct Creative {
    static constexpr double kDefaultDuration = 15;  // seconds of a rewarded "video"
    std::string title;
    std::string text;
    Color background{0.2f, 0.45f, 0.8f, 1};
    Color foreground{1, 1, 1, 1};
    Color accent{1, 0.78f, 0.16f, 1};
    double duration = kDefaultDuration;
    std::string click;  // http(s) address, or empty: no click-through
};

struct Fill {
    std::string impression;  // the server's id of this showing, for its event reports
    Creative creative;
};

struct FillAnswer {
    enum class Kind { Fill, NoFill, Failed };
    Kind kind = Kind::Failed;
    Fill fill;          // with Kind::Fill
    std::string error;  // with Kind::Failed: what was wrong
};

// Limits of the answer, as the server promises them.
constexpr size_t kMaxAnswerBytes = 64 * 1024;
constexpr size_t kMaxImpressionLength = 64;
constexpr size_t kMaxTitleCharacters = 40;
constexpr size_t kMaxTextCharacters = 120;
constexpr double kMinDuration = 1, kMaxDuration = 120;

// Reads an adfill.aspx answer for a request of this format.
FillAnswer parseFillAnswer(std::string_view body, AdFormat format);

// "#RRGGBB" as a colour; false for anything else.
bool parseHexColor(std::string_view text, Color& out);
// Why url is not a plain http(s) address with a host, or empty when it is.
std::string clickProblem(std::string_view url);

}  // namespace engine::adsdk
