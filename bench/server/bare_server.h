#pragma once
// The yardstick: libmicrohttpd with the server's own flags and thread count, answering "ok" to
// everything after reading the body. What plimbo-server adds is measured against it.

struct MHD_Daemon;

namespace serverbench {

class BareServer {
  public:
    explicit BareServer(int threads);
    ~BareServer();
    int port() const { return port_; }

  private:
    MHD_Daemon* daemon_ = nullptr;
    int port_ = 0;
};

}  // namespace serverbench
