/*
 * Runs a libmicrohttpd daemon and passes each complete request to the Handler. An Exchange follows
 * a request from its headers to its end; its Answer is shared with whichever thread replies. When
 * no reply is in after handle returns, the connection is suspended, and give resumes it once the
 * reply comes. Shutdown stops listening, lets running requests finish for a while, answers the
 * waiting ones with 503 and then stops the daemon.
 */
#include "http_server.h"

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <thread>

namespace server {
namespace {

// Applies to connections that are being served; libmicrohttpd does not time out a suspended one,
// so a slow commit is not cut off by it.
constexpr unsigned kConnectionTimeoutSeconds = 30;
constexpr unsigned kConnectionLimit = 4096;
// How long the 503s of the requests that outlived the grace period get to go out.
constexpr std::chrono::milliseconds kLastAnswers{500};

using SteadyClock = std::chrono::steady_clock;

std::string header(MHD_Connection* c, const char* name) {
    const char* v = MHD_lookup_connection_value(c, MHD_HEADER_KIND, name);
    return v ? v : "";
}

std::string peerAddress(MHD_Connection* c) {
    const MHD_ConnectionInfo* info = MHD_get_connection_info(c, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
    if (!info || !info->client_addr) return "";
    // Stays empty for an address family other than IPv4 and IPv6.
    char text[INET6_ADDRSTRLEN] = "";
    const sockaddr* sa = info->client_addr;
    if (sa->sa_family == AF_INET)
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(sa)->sin_addr, text, sizeof text);
    else if (sa->sa_family == AF_INET6)
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(sa)->sin6_addr, text,
                  sizeof text);
    return text;
}

}  // namespace

// The answer of one request, shared by libmicrohttpd's thread and whichever thread replies.
struct HttpServer::Answer {
    // Guards the fields below while replies can still arrive, so that exactly one response becomes
    // final.
    std::mutex mutex;
    MHD_Connection* connection = nullptr;
    Response response;
    bool ready = false;      // the response is final; later replies are dropped
    bool suspended = false;  // the connection waits for the response
};

namespace {

// Only the first answer counts; the connection is resumed when it waited for it.
void give(HttpServer::Answer& a, Response r) {
    std::lock_guard lock(a.mutex);
    if (a.ready) return;
    a.response = std::move(r);
    a.ready = true;
    if (a.suspended) {
        a.suspended = false;
        // Resumed with the mutex held: onCompleted needs the same mutex before it finishes, so the
        // connection cannot go away in between.
        MHD_resume_connection(a.connection);
    }
}

Response stopping() {
    return refusal(503, "the server is stopping; try again");
}

}  // namespace

// One request from its headers to the end of its answer.
struct HttpServer::Exchange {
    Request request;
    std::shared_ptr<Answer> answer = std::make_shared<Answer>();
    SteadyClock::time_point started = SteadyClock::now();
    size_t limit = 0;
    bool handled = false;  // the handler has the request
    bool waited = false;   // the connection was suspended for its answer
    bool answered = false;
};

// Returns true when the connection was suspended and false when an answer is ready to send. The
// check and the suspension happen under one lock; otherwise a reply arriving between them would
// find nothing to resume and the connection would wait on.
bool HttpServer::awaitAnswer(const std::shared_ptr<Answer>& a, MHD_Connection* connection) {
    std::lock_guard lock(a->mutex);
    if (a->ready) return false;
    // The order is the answer's mutex first, then the registry's. Taking them the other way round
    // elsewhere could deadlock.
    std::lock_guard registry(waitingMutex_);
    // Once shutdown has collected the waiting answers, a newly suspended connection would be
    // missed, so it gets the 503 right here.
    if (stopping_) {
        a->response = stopping();
        a->ready = true;
        return false;
    }
    a->connection = connection;
    a->suspended = true;
    MHD_suspend_connection(connection);
    waiting_.insert(a);
    return true;
}

void HttpServer::answered(const std::shared_ptr<Answer>& a) {
    std::lock_guard registry(waitingMutex_);
    waiting_.erase(a);
}

namespace {

MHD_Result send(MHD_Connection* connection, HttpServer::Exchange& x, const Response& r) {
    // Makes onRequest drop the rest of the body and keeps onCompleted from logging the request as
    // 499.
    x.answered = true;
    // The library takes its own copy of the body, so its response does not depend on the Exchange,
    // which onCompleted deletes.
    MHD_Response* response = MHD_create_response_from_buffer(
        r.body.size(), const_cast<char*>(r.body.data()), MHD_RESPMEM_MUST_COPY);
    if (!response) return MHD_NO;
    MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, r.contentType.c_str());
    for (const auto& [name, value] : r.headers)
        MHD_add_response_header(response, name.c_str(), value.c_str());
    MHD_Result queued = MHD_queue_response(connection, unsigned(r.status), response);
    // Gives up this function's reference; a queued response is kept by the library until it has
    // been sent.
    MHD_destroy_response(response);
    return queued;
}

// Sends the answer that is in.
MHD_Result send(MHD_Connection* connection, HttpServer::Exchange& x) {
    std::lock_guard lock(x.answer->mutex);
    return send(connection, x, x.answer->response);
}

MHD_Result refuse(MHD_Connection* connection, HttpServer::Exchange& x, Response r) {
    // Stored in the Answer as well as sent, because onCompleted reads the response for the log
    // from there.
    give(*x.answer, std::move(r));
    return send(connection, x);
}

Response tooLarge(size_t limit) {
    return refusal(413, "the body is over " + std::to_string(limit) + " bytes");
}

// libmicrohttpd calls this several times per request: once with the headers, then for each piece
// of the body, then with a size of 0 at its end, and again after a resume. The Exchange in
// *context tells these calls apart. Setting *uploadSize to 0 reports a piece as consumed.
MHD_Result onRequest(void* cls, MHD_Connection* connection, const char* url, const char* method,
                     const char*, const char* upload, size_t* uploadSize, void** context) {
    auto& server = *static_cast<HttpServer*>(cls);
    auto* x = static_cast<HttpServer::Exchange*>(*context);
    if (!x) {
        x = new HttpServer::Exchange;
        *context = x;
        // Paired with the decrement at the end of onCompleted; stop waits for this count to reach
        // 0.
        ++server.inFlight;
        x->request.method = method;
        x->request.path = url;
        x->request.contentType = header(connection, MHD_HTTP_HEADER_CONTENT_TYPE);
        x->request.forwardedFor = header(connection, "X-Forwarded-For");
        x->request.address = peerAddress(connection);
        x->limit = server.handler().maxBodyBytes();
        // A declared length over the limit is refused before its body is read.
        std::string length = header(connection, MHD_HTTP_HEADER_CONTENT_LENGTH);
        bool digits =
            !length.empty() && length.find_first_not_of("0123456789") == std::string::npos;
        // More than 12 digits are refused by length alone, which also keeps stoull from
        // overflowing.
        if (digits && (length.size() > 12 || std::stoull(length) > x->limit))
            return refuse(connection, *x, tooLarge(x->limit));
        return MHD_YES;
    }
    if (x->answered) {  // the rest of a refused body
        *uploadSize = 0;
        return MHD_YES;
    }
    if (*uploadSize) {
        // Covers bodies sent without a declared length. With a limit of 1000 and 900 bytes read, a
        // piece of 200 is refused before it is appended.
        if (x->request.body.size() + *uploadSize > x->limit) {
            *uploadSize = 0;
            return refuse(connection, *x, tooLarge(x->limit));
        }
        x->request.body.append(upload, *uploadSize);
        *uploadSize = 0;
        return MHD_YES;
    }
    // The call after a resume comes through here again; the flag keeps the handler from running
    // twice.
    if (!x->handled) {
        x->handled = true;
        // Holds the Answer and not the Exchange, so a reply that comes after the client has left
        // still finds a live object and is dropped there.
        Reply reply = [answer = x->answer](Response r) { give(*answer, std::move(r)); };
        try {
            server.handler().handle(x->request, reply);
        } catch (const std::exception&) {
            // If the handler replied before it threw, that first answer stands and this 500 is
            // dropped, though the failure is still written to stderr.
            reply(serverFailure(std::string(method) + " " + url, std::current_exception()));
        }
        if (server.awaitAnswer(x->answer, connection)) {
            x->waited = true;
            return MHD_YES;  // called again once resumed
        }
    }
    return send(connection, *x);
}

// Runs when a request ends, whether it was answered or not. It closes the Answer to late replies,
// reports to the handler and frees the Exchange.
void onCompleted(void* cls, MHD_Connection*, void** context, MHD_RequestTerminationCode) {
    auto* x = static_cast<HttpServer::Exchange*>(*context);
    if (!x) return;
    *context = nullptr;
    auto& server = *static_cast<HttpServer*>(cls);
    auto micros =
        std::chrono::duration_cast<std::chrono::microseconds>(SteadyClock::now() - x->started)
            .count();
    {
        std::lock_guard lock(x->answer->mutex);
        x->answer->ready = true;  // no reply changes it or resumes the connection from here on
    }
    // Can be used without the lock, since give changes nothing once ready is set.
    Response& response = x->answer->response;
    if (x->waited) server.answered(x->answer);
    if (!x->answered) response.status = 499;  // the client left before its answer
    server.handler().completed(x->request, response, micros);
    delete x;
    // Comes last, so when stop sees 0 the handler's completed calls have returned too.
    --server.inFlight;
}

}  // namespace

Response serverFailure(const std::string& what, std::exception_ptr error) {
    try {
        // Rethrown because an exception_ptr does not give access to its exception in any other
        // way.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "plimbo-server: %s failed: %s\n", what.c_str(), e.what());
    } catch (...) {
        std::fprintf(stderr, "plimbo-server: %s failed\n", what.c_str());
    }
    return refusal(500, "the server failed; try again later");
}

std::optional<ListenAddress> parseListen(const std::string& text) {
    // The last colon separates the port, so "[::1]:8080" gives host "::1" and port 8080. An empty
    // host such as ":8080" is refused.
    size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) return std::nullopt;
    ListenAddress a;
    a.host = text.substr(0, colon);
    if (a.host.size() > 2 && a.host.front() == '[' && a.host.back() == ']')
        a.host = a.host.substr(1, a.host.size() - 2);
    std::string port = text.substr(colon + 1);
    if (port.empty() || port.size() > 5 ||
        port.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    // At most five digits, so the value fits an int; 99999 gets this far and is refused by the
    // next check.
    a.port = std::stoi(port);
    if (a.port > 65535) return std::nullopt;
    return a;
}

HttpServer::HttpServer(Handler& handler, const ListenAddress& address, int threads)
    : handler_(handler) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE;
    addrinfo* found = nullptr;
    std::string port = std::to_string(address.port);
    if (int rc = getaddrinfo(address.host.c_str(), port.c_str(), &hints, &found); rc != 0)
        throw std::runtime_error("--listen " + address.host + ":" + port + ": " + gai_strerror(rc));
    // The first address found is copied out, so the list can be freed before the daemon starts.
    sockaddr_storage bind{};
    std::memcpy(&bind, found->ai_addr, found->ai_addrlen);
    bool v6 = found->ai_family == AF_INET6;
    freeaddrinfo(found);

    // Suspending a connection, as awaitAnswer does, has to be allowed when the daemon starts.
    unsigned flags =
        MHD_USE_EPOLL_INTERNAL_THREAD | MHD_ALLOW_SUSPEND_RESUME | (v6 ? MHD_USE_IPv6 : 0);
    daemon_ = MHD_start_daemon(flags, uint16_t(address.port), nullptr, nullptr, &onRequest, this,
                               MHD_OPTION_SOCK_ADDR, reinterpret_cast<sockaddr*>(&bind),
                               MHD_OPTION_THREAD_POOL_SIZE, unsigned(threads < 1 ? 1 : threads),
                               MHD_OPTION_CONNECTION_TIMEOUT, kConnectionTimeoutSeconds,
                               MHD_OPTION_CONNECTION_LIMIT, kConnectionLimit,
                               MHD_OPTION_NOTIFY_COMPLETED, &onCompleted, this, MHD_OPTION_END);
    if (!daemon_)
        throw std::runtime_error("cannot listen on " + address.host + ":" + port +
                                 " (in use, or not an address of this machine)");
    // With port 0 the system picks a free port, and this asks which one it was.
    const MHD_DaemonInfo* info = MHD_get_daemon_info(daemon_, MHD_DAEMON_INFO_BIND_PORT);
    port_ = info ? info->port : address.port;
}

HttpServer::~HttpServer() {
    // Does nothing after an explicit stop, which leaves daemon_ null.
    stop(std::chrono::milliseconds(0));
}

// The order matters: requests get the grace period to finish by themselves, then the suspended
// ones are answered, because libmicrohttpd needs every connection resumed before its daemon is
// stopped. A second call returns at once.
void HttpServer::stop(std::chrono::milliseconds grace) {
    if (!daemon_) return;
    // New connections are refused from here on; the load balancer sends them elsewhere. The
    // socket stops listening now, but is closed only once the daemon's threads are gone (one of
    // them may still be looking at it).
    MHD_socket listening = MHD_quiesce_daemon(daemon_);
    if (listening != MHD_INVALID_SOCKET) shutdown(listening, SHUT_RDWR);
    waitForRequestsInFlight(grace);
    answerWaiting();
    waitForRequestsInFlight(kLastAnswers);
    MHD_stop_daemon(daemon_);
    daemon_ = nullptr;
    if (listening != MHD_INVALID_SOCKET) close(listening);
}

void HttpServer::waitForRequestsInFlight(std::chrono::milliseconds longest) {
    auto until = SteadyClock::now() + longest;
    // Looks every 5 ms and returns as soon as nothing is in flight; with a wait of 0 it does not
    // sleep.
    while (inFlight.load() > 0 && SteadyClock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

void HttpServer::answerWaiting() {
    std::unordered_set<std::shared_ptr<Answer>> waiting;
    {
        std::lock_guard registry(waitingMutex_);
        // Set under the same lock as the copy, so each waiting connection is either in the copy or
        // sees the flag in awaitAnswer.
        stopping_ = true;  // and no connection is suspended from here on
        waiting = waiting_;
    }
    // Done after the registry lock is released, since give takes the answer's mutex and
    // awaitAnswer locks the two in the opposite order. An answer that became ready meanwhile is
    // left as it is.
    for (const auto& a : waiting)
        give(*a, stopping());
}

}  // namespace server
