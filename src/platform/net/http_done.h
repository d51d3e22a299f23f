#pragma once
// co_await httpDone(request) in a routine: resumes once the request is done (the poll at the
// start of a frame delivers it; waiting routines run after that frame's updates) and yields the
// request.

#include <memory>
#include <stdexcept>

#include "platform/core/routine.h"
#include "platform/net/http_request.h"

namespace engine {

struct HttpDone {
    std::shared_ptr<HttpRequest> request;
    WaitUntil wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { wait.await_suspend(h); }
    std::shared_ptr<HttpRequest> await_resume() const { return request; }
};

inline HttpDone httpDone(std::shared_ptr<HttpRequest> request) {
    if (!request) throw std::invalid_argument("httpDone: no request to wait for");
    auto pred = [request] { return request->done(); };
    return {std::move(request), waitUntil(std::move(pred))};
}

}  // namespace engine
