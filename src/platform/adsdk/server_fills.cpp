/*
 * Sends ad requests and event reports to a server as form posts and hands outcomes back from
 * poll(). request() and initialize() only queue an entry with its callback, even when nothing
 * could be sent, so no callback runs inside the call that registered it. poll() has to be called
 * repeatedly for anything to finish: it answers the queued initializations, then the finished
 * requests, and last clears out the finished reports.
 */
#include "platform/adsdk/server_fills.h"

#include "platform/core/configuration.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/net/http_client.h"

namespace engine::adsdk {

std::string describe(int network, AdFormat format) {
    return std::to_string(network) + " " + std::string(formatName(format));
}

std::shared_ptr<HttpRequest> ServerFills::post(
    const char* endpoint, std::vector<std::pair<std::string, std::string>> fields) {
    auto* http = engine_.service<HttpClient>();
    auto* config = engine_.service<Configuration>();
    // Null means nothing was sent: request() turns it into a failed answer at the next poll, while
    // report() drops the event.
    if (!http || !config) return nullptr;
    return http->postForm(config->endpoint(endpoint), std::move(fields));
}

void ServerFills::request(const FillRequest& r, Answer answer) {
    // A device without internet gets no ad, as a phone's SDK reports it.
    if (engine_.device().internetReachability == Reachability::NotReachable) {
        // The null transfer makes the next poll() count this entry as finished, and the last field
        // becomes its error text.
        waiting_.push_back({r, nullptr, std::move(answer), "there is no internet connection"});
        return;
    }
    auto* config = engine_.service<Configuration>();
    std::string appId = config ? config->get("app.id") : "";
    auto http = post("adfill.aspx", {{"network", std::to_string(r.network)},
                                     {"format", std::string(formatName(r.format))},
                                     {"unit", r.unit},
                                     {"appid", appId},
                                     {"uid", engine_.device().uniqueIdentifier}});
    waiting_.push_back({r, std::move(http), std::move(answer)});
}

void ServerFills::initialize(int, const std::string& gameId, InitDone done) {
    // The desktop network has nothing to set up beyond knowing whose game this is.
    inits_.push_back({gameId, std::move(done)});
}

void ServerFills::report(const FillRequest& r, const Fill& fill, std::string_view event) {
    auto http = post("adevent.aspx", {{"impression", fill.impression},
                                      {"event", std::string(event)},
                                      {"network", std::to_string(r.network)},
                                      {"format", std::string(formatName(r.format))},
                                      {"uid", engine_.device().uniqueIdentifier}});
    // The text is kept only for the log line poll() writes if the transfer fails.
    if (http) reports_.push_back({std::string(event) + " of " + fill.impression, std::move(http)});
}

void ServerFills::poll() {
    std::vector<Init> inits;
    // Swapping first lets a callback call initialize() again: the new entry lands in the emptied
    // member and waits for the next poll, instead of growing the vector under the loop.
    inits.swap(inits_);
    for (auto& i : inits)
        i.done(!i.gameId.empty(), i.gameId.empty() ? "no game id was given" : "");

    // Finished entries are moved out before any answer runs, because an answer may call request()
    // and so reallocate waiting_. They are answered in the order they were asked.
    std::vector<Waiting> done;
    for (auto it = waiting_.begin(); it != waiting_.end();) {
        if (!it->http || it->http->done()) {
            done.push_back(std::move(*it));
            it = waiting_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& w : done) {
        FillAnswer a;
        if (!w.http) {
            a.error =
                w.refused.empty() ? "no connection to the maker's server is set up" : w.refused;
        } else if (!w.http->ok()) {
            a.error = w.http->error();
            // Only a short body is quoted: 199 bytes are appended to the error, 200 are left out.
            if (!w.http->text().empty() && w.http->text().size() < 200)
                a.error += ": " + w.http->text();
        } else {
            a = parseFillAnswer(w.http->text(), w.request.format);
        }
        // A transfer that failed is already in the log; an answer that makes no sense is not.
        if (a.kind == FillAnswer::Kind::Failed && w.http && w.http->ok())
            log::warn("ads: network ", describe(w.request.network, w.request.format),
                      ": the server's fill is not usable: ", a.error);
        w.answer(a);
    }

    // A transfer here is never null, since report() queues only what was sent. Failed reports are
    // erased like accepted ones, so none is sent twice.
    std::erase_if(reports_, [](const Report& r) {
        if (!r.http->done()) return false;
        if (!r.http->ok())
            log::warn("ads: the server did not take the ", r.what, ": ", r.http->error());
        return true;
    });
}

nlohmann::json ServerFills::state() const {
    nlohmann::json list = nlohmann::json::array();
    // Refused requests are listed too until the next poll answers them; reports and
    // initializations are not.
    for (auto& w : waiting_)
        list.push_back(describe(w.request.network, w.request.format));
    return list;
}

}  // namespace engine::adsdk
