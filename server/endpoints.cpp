/*
 * Ties each path and method to the function that serves it. A row sets `handle` when its function
 * returns the Response, or `write` when it answers through a Reply. The refusal for clients that
 * submit too often is built here too.
 */
#include "endpoints.h"

namespace server {

const std::vector<Endpoint>& endpoints() {
    // Built on the first call and kept until the process ends, so the returned reference stays
    // valid.
    static const std::vector<Endpoint> table = {
        {.path = "/savescore.aspx", .method = "POST", .write = saveScore},
        {.path = "/getscore.aspx", .method = "POST", .handle = getScore},
        {.path = "/banner.aspx", .method = "POST", .handle = bannerList},
        {.path = "/inter.aspx", .method = "POST", .handle = interstitialList},
        {.path = "/reward.aspx", .method = "POST", .handle = rewardedList},
        {.path = "/jsads1.aspx", .method = "GET", .handle = nativeBannerProbe},
        {.path = "/adfill.aspx", .method = "POST", .write = adFill},
        {.path = "/adevent.aspx", .method = "POST", .write = adEvent},
        {.path = "/events", .method = "POST", .write = events},
        {.path = "/healthz", .method = "GET", .handle = health},
        {.path = "/metrics", .method = "GET", .handle = metricsText},
    };
    return table;
}

Response tooMany(int seconds) {
    Response r =
        refusal(429, "too many submissions; try again in " + std::to_string(seconds) + " s");
    // The same wait as in the text, as a bare number of seconds that a client can read without
    // parsing the sentence.
    r.headers.push_back({"Retry-After", std::to_string(seconds)});
    return r;
}

}  // namespace server
