#pragma once
// The maker's leaderboard server as the screen meets it: POST /getscore.aspx on 127.0.0.1,
// answered with a chosen status and text. Held, it keeps every answer back until released,
// as a slow server does. It keeps the bodies of the requests it got.

#include <httplib.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace boardtest {

class BoardServer {
  public:
    explicit BoardServer(std::string answer, int status = 200, bool held = false);
    ~BoardServer();
    BoardServer(const BoardServer&) = delete;
    BoardServer& operator=(const BoardServer&) = delete;

    // "http://127.0.0.1:PORT/".
    std::string base() const;
    void release();
    std::vector<std::string> bodies() const;

  private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::condition_variable released_;
    bool held_;
    std::vector<std::string> bodies_;
};

// A base URL on 127.0.0.1 where nothing listens.
std::string nobodyListening();

}  // namespace boardtest
