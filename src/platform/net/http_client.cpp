/*
 * Gives each request an id and a shared handle, keeps the handle in pending_ and passes the job to
 * the worker thread, which never sees the handle. A later poll() collects the outcomes, finds each
 * handle again by its id, fills it in and drops it from the map. A URL refused up front leaves by
 * the same road, through refused_ instead of the worker. Nothing here locks, so these methods
 * belong on one thread.
 */
#include "platform/net/http_client.h"

#include <stdexcept>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/net/http_worker.h"
#include "platform/net/url_check.h"

namespace engine {

// options_ is declared before worker_ and so is initialised first: the worker is built from values
// that are already checked. Swapping the two members would hand it an unset object.
HttpClient::HttpClient(HttpOptions options, Engine* engine)
    : options_(checkedOptions(std::move(options))),
      engine_(engine),
      worker_(std::make_unique<detail::HttpWorker>(options_)) {}

HttpClient::~HttpClient() {
    if (!pending_.empty())
        log::debug("http: dropping ", pending_.size(), " unfinished request(s) on shutdown");
}

std::shared_ptr<HttpRequest> HttpClient::get(std::string url) {
    // Recorded before send(), because the url is moved away there.
    if (engine_)
        engine_->diagnostics().call(engine_->frame(), "http", "GET", nlohmann::json::array({url}));
    return send("GET", std::move(url), {});
}

std::shared_ptr<HttpRequest> HttpClient::postForm(std::string url, FormFields fields) {
    if (engine_) {
        // Pairs rather than an object: the order of the fields is part of what was sent.
        nlohmann::json list = nlohmann::json::array();
        for (auto& [name, value] : fields)
            list.push_back(nlohmann::json::array({name, value}));
        engine_->diagnostics().call(engine_->frame(), "http", "POST",
                                    nlohmann::json::array({url, list}));
    }
    return send("POST", std::move(url), formEncode(fields));
}

std::shared_ptr<HttpRequest> HttpClient::post(std::string url, std::string body,
                                              std::string contentType) {
    if (engine_)
        engine_->diagnostics().call(engine_->frame(), "http", "POST",
                                    nlohmann::json::array({url, contentType, body}));
    return send("POST", std::move(url), std::move(body), std::move(contentType));
}

std::shared_ptr<HttpRequest> HttpClient::send(const char* method, std::string url, std::string body,
                                              std::string contentType) {
    const uint64_t id = nextId_++;
    // HttpRequest's constructor is private and open to this class as a friend, so std::make_shared
    // could not call it. The url is copied, since the check and the job below still need it.
    std::shared_ptr<HttpRequest> req(new HttpRequest(method, url));
    pending_[id] = req;
    // The rest of the URL is checked by the worker, which has libcurl loaded.
    if (std::string problem = detail::schemeProblem(url); !problem.empty()) {
        // The handle goes back not yet done, even though the failure is known: the next poll()
        // delivers it, so a handle never changes outside poll().
        refused_.push_back({id, 0, std::move(problem), {}});
        return req;
    }
    worker_->submit(
        {id, std::move(url), req->method() == "POST", std::move(body), std::move(contentType)});
    return req;
}

bool HttpClient::started() const {
    return worker_->started();
}

void HttpClient::poll() {
    std::vector<detail::HttpOutcome> outcomes;
    // The swap empties refused_ for the next frame. Refusals are delivered ahead of the worker's
    // outcomes, whatever the order of sending.
    outcomes.swap(refused_);
    for (auto& o : worker_->collect())
        outcomes.push_back(std::move(o));
    for (auto& o : outcomes)
        deliver(o);
}

void HttpClient::deliver(detail::HttpOutcome& o) {
    auto it = pending_.find(o.id);
    if (it == pending_.end()) return;
    HttpRequest& r = *it->second;
    r.status_ = o.status;
    r.error_ = std::move(o.error);
    r.text_ = std::move(o.text);
    r.done_ = true;

    if (r.error_.empty())
        log::debug("http: ", r.method_, " ", r.url_, " -> ", r.status_);
    else
        log::warn("http: ", r.method_, " ", r.url_, " failed: ", r.error_);
    if (engine_ && engine_->diagnostics().recording()) {
        // A status number stands for success and a text for failure: 200 is recorded as 200, a 404
        // as "HTTP 404 Not Found".
        nlohmann::json outcome =
            r.error_.empty() ? nlohmann::json(r.status_) : nlohmann::json(r.error_);
        engine_->diagnostics().call(
            engine_->frame(), "http", "response",
            nlohmann::json::array({r.url_, outcome, Diagnostics::excerpt(r.text_)}));
    }
    // Must stay last: if the game has let go of its handle, this frees the request and r dangles.
    pending_.erase(it);
}

void attachHttp(Engine& engine, HttpOptions options) {
    if (engine.service<HttpClient>())
        throw std::logic_error("attachHttp: this engine already has an HTTP client");
    auto client = std::make_shared<HttpClient>(std::move(options), &engine);
    // The hook holds a weak pointer so that it does not keep the client alive by itself; once the
    // client is gone, the hook does nothing.
    std::weak_ptr<HttpClient> weak = client;
    engine.provide<HttpClient>(client);
    engine.addHook(Phase::Physics, [weak] {
        if (auto c = weak.lock()) c->poll();
    });
}

}  // namespace engine
