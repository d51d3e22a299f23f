// Which ad networks the game tries, in what order; the host-native banner probe; and the
// desktop ad networks 1 and 3, which the server fills with its house ads.
#include <nlohmann/json.hpp>
#include <random>

#include "endpoints.h"
#include "fields.h"

namespace server {
namespace {

// 86,400,000,000 microseconds. The LL makes the whole product 64-bit; in a 32-bit int it would
// overflow.
constexpr int64_t kImpressionLifeMicros = 24LL * 3600 * 1'000'000;
constexpr size_t kImpressionIdBytes = 16;
constexpr size_t kMaxImpressionId = 64;
constexpr size_t kMaxUnit = 128;

// Throws a 400 when the app is not in the config. The result refers into call.config, so it must
// not outlive that config.
const AppLists& appOf(Call& call, const Form& form, const char* name) {
    auto it = call.config.apps.find(field(form, name));
    if (it == call.config.apps.end()) throw Refusal(400, std::string(name) + ": unknown app");
    return it->second;
}

// The three list endpoints differ only in the AppLists member they pass. The chosen list goes out
// unchanged as the body.
Response priorityList(Call& call, std::string AppLists::*list) {
    Form form = formOf(call.request);
    Response r;
    r.body = appOf(call, form, "AppId").*list;
    return r;
}

int networkField(const Form& form) {
    // choiceField has already thrown for anything but "1" and "3", so whatever is not "1" here is
    // 3.
    return choiceField(form, "network", {"1", "3"}) == "1" ? 1 : 3;
}

AdFormat formatField(const Form& form) {
    // The dereference relies on adFormatNamed knowing each of these three words. A word added here
    // must be known there as well.
    return *adFormatNamed(choiceField(form, "format", {"banner", "interstitial", "rewarded"}));
}

Response json(const nlohmann::json& body) {
    Response r;
    r.body = body.dump();
    r.contentType = "application/json";
    return r;
}

// Decides by chance whether a request gets an ad: at a rate of 0.25 about one draw in four falls
// below it. Rates of 1 and more or 0 and less are settled without a draw.
bool filled(double rate) {
    if (rate >= 1) return true;
    if (rate <= 0) return false;
    // One generator per thread, seeded on that thread's first draw, so concurrent requests need no
    // lock.
    thread_local std::mt19937_64 gen{std::random_device{}()};
    return std::uniform_real_distribution<double>(0, 1)(gen) < rate;
}

}  // namespace

Response bannerList(Call& call) {
    return priorityList(call, &AppLists::banner);
}
Response interstitialList(Call& call) {
    return priorityList(call, &AppLists::inter);
}
Response rewardedList(Call& call) {
    return priorityList(call, &AppLists::reward);
}

Response nativeBannerProbe(Call& call) {
    Response r;
    r.body = call.config.nativeBannerBlank ? call.config.nativeBlankMarker : "ok";
    return r;
}

// Checks the whole request, draws for a fill, picks a creative and stores an impression that
// adEvent later checks events against. A request that gets no ad stores nothing.
void adFill(Call& call, const Reply& reply) {
    Form form = formOf(call.request);
    int network = networkField(form);
    AdFormat format = formatField(form);
    const std::string& unit = field(form, "unit");
    if (unit.size() > kMaxUnit) throw Refusal(400, "unit: longer than 128 bytes");
    // Called for its check alone: an unknown app throws here, and the lists are not used.
    appOf(call, form, "appid");
    const std::string& uid = uidField(form, "uid");

    const auto& creatives = call.config.houseAds[size_t(format)];
    auto rates = call.config.fillRates.find(network == 1 ? "1" : "3");
    // A network without an entry in fillRates has rate 0 and so never gets an ad.
    double rate = rates == call.config.fillRates.end() ? 0 : rates->second[size_t(format)];
    if (creatives.empty() || !filled(rate)) return reply(json({{"fill", false}}));

    const Creative& c =
        creatives[call.service.nextCreative(format, creatives.size(), call.config.randomPick)];
    // The network, format and uid hash are kept with the id because adEvent demands the same three
    // values again. The uid itself is not put in the impression.
    Impression impression{.id = randomHex(kImpressionIdBytes),
                          .network = network,
                          .format = kAdFormatNames[size_t(format)],
                          .uidHash = call.hash(uid),
                          .issuedAt = call.service.now()};
    Response r = json({{"fill", true},
                       {"impression", impression.id},
                       {"creative",
                        {{"title", c.title},
                         {"text", c.text},
                         {"background", c.background},
                         {"foreground", c.foreground},
                         {"accent", c.accent},
                         {"duration", c.duration},
                         {"click", c.click}}}});
    r.logNote = "uid=" + impression.uidHash.substr(0, 8);
    // The id is good for events only once it is stored.
    call.service.storage.saveImpression(
        impression, call.service.answerWhenCommitted(call, reply, std::move(r)));
}

// Accepts an event only for an impression that adFill stored within the last 24 hours, and only
// with the same network, format and device.
void adEvent(Call& call, const Reply& reply) {
    Form form = formOf(call.request);
    const std::string& id = field(form, "impression");
    // The length and the alphabet are checked before the id reaches storage.
    bool wellFormed = !id.empty() && id.size() <= kMaxImpressionId &&
                      id.find_first_not_of(
                          "abcdefghijklmnopqrstuvwxyz"
                          "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_") == std::string::npos;
    if (!wellFormed) throw Refusal(400, "impression: not an impression id");
    const std::string& event =
        choiceField(form, "event", {"impression", "click", "complete", "skip"});
    int network = networkField(form);
    AdFormat format = formatField(form);
    std::string uidHash = call.hash(uidField(form, "uid"));

    // The second argument is the oldest issue time still accepted: now minus 24 hours.
    auto issued = call.service.storage.impression(id, call.service.now() - kImpressionLifeMicros);
    if (!issued) throw Refusal(400, "impression: unknown, or older than 24 hours");
    if (issued->network != network) throw Refusal(400, "network: not the impression's network");
    if (issued->format != kAdFormatNames[size_t(format)])
        throw Refusal(400, "format: not the impression's format");
    // Hashes are compared, since the impression holds no raw uid.
    if (issued->uidHash != uidHash) throw Refusal(400, "uid: not the device the ad was filled for");

    Response r;
    r.body = "ok";
    r.logNote = "uid=" + uidHash.substr(0, 8);
    Service& service = call.service;
    service.storage.saveAdEvent(
        {.id = randomHex(kImpressionIdBytes),
         .impression = id,
         .event = event,
         .network = network,
         .format = issued->format,
         .uidHash = uidHash,
         .receivedAt = service.now()},
        service.answerWhenCommitted(call, reply, std::move(r),
                                    [&service, event, network, format = issued->format] {
                                        // The callback can run after this function has returned,
                                        // so it holds its own copies of the event and format and
                                        // does not refer to the form or to `issued`.
                                        service.metrics.adEvent(event, network, format);
                                    }));
}

}  // namespace server
