#pragma once
// The maker's leaderboard server as the submission panel meets it: POST /savescore.aspx on
// 127.0.0.1, answered with a chosen status and text; it keeps every request it got.

#include <httplib.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace shoptest {

struct Received {
    std::string path;
    std::string contentType;
    std::string body;
};

class ScoreServer {
  public:
    explicit ScoreServer(int status = 200, std::string answer = "1");
    ~ScoreServer();
    // The base URL the game is pointed at: "http://127.0.0.1:PORT/".
    std::string base() const;
    std::vector<Received> received() const;

  private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<Received> received_;
};

// A base URL on 127.0.0.1 where nothing listens.
std::string closedServer();

}  // namespace shoptest
