// The ad engine's configuration answers and the desktop networks' fill answers: any bytes read
// as the server's text, never a crash, never a list with an id its format cannot use, never a
// creative outside the limits. The first byte picks what the rest is answering.
// fuzz-link: plimbo_ads plimbo_adsdk
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>
#include <vector>

#include "ads/AdEngine.h"
#include "ads/ad_config.h"
#include "platform/adsdk/creative.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

long characters(std::string_view s) {
    long n = 0;
    for (unsigned char c : s)
        n += (c & 0xC0) != 0x80;
    return n;
}

void idList(std::string_view text, std::span<const int> supported) {
    std::vector<int> ids;
    ads::parseIds(text, ids);
    check(ids.size() <= size_t(std::count(text.begin(), text.end(), '#')) + 1);
    ads::removeUnsupported(ids, supported);
    for (int id : ids)
        check(std::find(supported.begin(), supported.end(), id) != supported.end());
}

void interstitial(std::string_view text) {
    int type = 1;
    std::vector<int> ids;
    if (!ads::parseInterstitial(text, type, ids)) check(type == 1 && ids.empty());
    if (text.find('~') == std::string_view::npos) check(ids.empty());
}

void fill(std::string_view text, engine::adsdk::AdFormat format) {
    using engine::adsdk::FillAnswer;
    FillAnswer a = engine::adsdk::parseFillAnswer(text, format);
    if (a.kind == FillAnswer::Kind::Failed) check(!a.error.empty());
    if (a.kind != FillAnswer::Kind::Fill) return;
    const auto& c = a.fill.creative;
    check(!a.fill.impression.empty() && a.fill.impression.size() <= 64);
    check(characters(c.title) <= 40 && characters(c.text) <= 120);
    check(c.click.empty() || engine::adsdk::clickProblem(c.click).empty());
    check(c.duration >= 1 && c.duration <= 120);
    check(text.size() <= engine::adsdk::kMaxAnswerBytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 6) {
        case 0:
            idList(text, AdEngine::BannersdkArray);
            break;
        case 1:
            interstitial(text);
            idList(text, AdEngine::FullsdkArray);
            break;
        case 2:
            idList(text, AdEngine::RewardedsdkArray);
            break;
        case 3:
            fill(text, engine::adsdk::AdFormat::Banner);
            break;
        case 4:
            fill(text, engine::adsdk::AdFormat::Interstitial);
            break;
        default:
            fill(text, engine::adsdk::AdFormat::Rewarded);
            break;
    }
    return 0;
}
