/*
 * Runs a libmicrohttpd daemon on a loopback port chosen by the system and gives every request the
 * same two-byte answer. The constructor either has a running daemon and its port or throws, so the
 * destructor always has one to stop.
 */
#include "bare_server.h"

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netinet/in.h>

#include <cstring>
#include <stdexcept>

namespace serverbench {
namespace {

MHD_Result answer(void*, MHD_Connection* c, const char*, const char*, const char*, const char*,
                  size_t* uploadSize, void** context) {
    static int started;
    // The library first calls with a null context, before any body. The address of `started` marks
    // the request as seen; its value is never used.
    if (!*context) {
        *context = &started;
        return MHD_YES;
    }
    if (*uploadSize) {
        *uploadSize = 0;
        return MHD_YES;
    }
    // Persistent means the library neither copies nor frees the buffer, hence the static.
    static char ok[] = "ok";
    MHD_Response* r = MHD_create_response_from_buffer(2, ok, MHD_RESPMEM_PERSISTENT);
    MHD_add_response_header(r, MHD_HTTP_HEADER_CONTENT_TYPE, "text/plain");
    MHD_Result queued = MHD_queue_response(c, MHD_HTTP_OK, r);
    MHD_destroy_response(r);
    return queued;
}

}  // namespace

BareServer::BareServer(int threads) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    daemon_ = MHD_start_daemon(
        MHD_USE_EPOLL_INTERNAL_THREAD | MHD_USE_ITC, 0, nullptr, nullptr, &answer, nullptr,
        MHD_OPTION_SOCK_ADDR, reinterpret_cast<sockaddr*>(&a), MHD_OPTION_THREAD_POOL_SIZE,
        unsigned(threads), MHD_OPTION_CONNECTION_LIMIT, 4096u, MHD_OPTION_END);
    if (!daemon_) throw std::runtime_error("the bare server did not start");
    port_ = MHD_get_daemon_info(daemon_, MHD_DAEMON_INFO_BIND_PORT)->port;
}

BareServer::~BareServer() {
    MHD_stop_daemon(daemon_);
}

}  // namespace serverbench
