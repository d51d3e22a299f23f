// Analytics events from the game, and what an operator watches: health and metrics.
#include <nlohmann/json.hpp>

#include "endpoints.h"
#include "fields.h"

namespace server {
namespace {

// The refusal texts below spell out this limit and the two after it, so they have to change
// together.
constexpr size_t kMaxLines = 100;
constexpr size_t kMaxTimeText = 64, kMaxName = 128;
constexpr size_t kEventIdBytes = 16;

// Why a line is not {"time": "...", "name": "...", "params": {strings and numbers}}.
std::string lineProblem(const nlohmann::json& e) {
    // Must come first: the key lookups below need an object.
    if (!e.is_object()) return "not a JSON object";
    // Unknown keys are refused, not ignored. The answer quotes at most 32 bytes of such a key.
    for (auto& [key, value] : e.items())
        if (key != "time" && key != "name" && key != "params")
            return "unknown key \"" + (key.size() > 32 ? key.substr(0, 32) : key) + "\"";
    // `contains` has to come before e["time"], because looking up a missing key in a const json
    // object is undefined. The name check below keeps the same order.
    if (!e.contains("time") || !e["time"].is_string() || e["time"].get<std::string>().empty() ||
        e["time"].get<std::string>().size() > kMaxTimeText)
        return "\"time\" must be a text of at most 64 characters";
    if (!e.contains("name") || !e["name"].is_string() || e["name"].get<std::string>().empty() ||
        e["name"].get<std::string>().size() > kMaxName)
        return "\"name\" must be a text of at most 128 characters";
    if (e.contains("params")) {
        if (!e["params"].is_object()) return "\"params\" must be an object";
        // Nested objects, arrays, booleans and null are refused, so params stays one level deep.
        for (auto& [key, value] : e["params"].items())
            if (!value.is_string() && !value.is_number())
                return "\"params\" may hold only texts and numbers";
    }
    return "";
}

}  // namespace

// Reads one JSON object per line and saves the rows in one call after the last line has passed, so
// a single bad line refuses the whole post. The answer is the number of events.
void events(Call& call, const Reply& reply) {
    const std::string& body = call.request.body;
    std::vector<EventRow> rows;
    int64_t now = call.service.now();
    size_t start = 0, line = 0;
    // A final newline adds no line: after "A\nB\n" start equals the body's size and the loop ends
    // with two. An empty line in between is refused, as empty text is not JSON.
    while (start < body.size()) {
        size_t end = body.find('\n', start);
        if (end == std::string::npos) end = body.size();
        std::string_view text(body.data() + start, end - start);
        start = end + 1;
        if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
        if (++line > kMaxLines) throw Refusal(400, "more than 100 lines");
        std::string at = "line " + std::to_string(line) + ": ";
        // The false turns parse exceptions off; broken text comes back as a discarded value, which
        // the next line checks.
        nlohmann::json e = nlohmann::json::parse(text, nullptr, false);
        if (e.is_discarded()) throw Refusal(400, at + "not JSON");
        if (std::string why = lineProblem(e); !why.empty()) throw Refusal(400, at + why);
        // Every row of a post carries the same receivedAt. Missing params are stored as "{}".
        rows.push_back({.id = randomHex(kEventIdBytes),
                        .receivedAt = now,
                        .time = e["time"].get<std::string>(),
                        .name = e["name"].get<std::string>(),
                        .params = e.value("params", nlohmann::json::object()).dump()});
    }
    Response r;
    r.body = std::to_string(rows.size());
    // An empty body is answered "0" at once, without a write.
    if (rows.empty()) return reply(std::move(r));
    Service& service = call.service;
    // Taken before the rows are moved into storage, for the metrics callback.
    size_t stored = rows.size();
    service.storage.saveEvents(
        std::move(rows), service.answerWhenCommitted(call, reply, std::move(r), [&service, stored] {
            service.metrics.eventsStored(stored);
        }));
}

// Asks storage on each call, so the endpoint turns to 503 when the database stops answering, even
// though the server itself still runs.
Response health(Call& call) {
    if (!call.service.storage.healthy()) return refusal(503, "the database does not answer");
    Response r;
    r.body = "ok";
    return r;
}

Response metricsText(Call& call) {
    // Stays -1 unless recordCount succeeds. Only a DatabaseError is absorbed; other exceptions
    // leave the function.
    int64_t records = -1;
    try {
        records = call.service.storage.recordCount();
    } catch (const DatabaseError&) {
        // Shown as -1: the scrape itself still works.
    }
    Response r;
    r.body = call.service.metrics.text(records);
    // The content type of the Prometheus text format.
    r.contentType = "text/plain; version=0.0.4";
    return r;
}

}  // namespace server
