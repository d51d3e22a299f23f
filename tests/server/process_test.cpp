// plimbo-server as the operator runs it: its command line, SIGHUP, SIGTERM with a request in
// flight, and kill -9 in the middle of a stream of submissions, which must lose no record
// that was acknowledged.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <mutex>
#include <set>
#include <thread>

#include "board_reader.h"
#include "child_server.h"
#include "server_fixture.h"

namespace {

using namespace servertest;

void write(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file) << text;
}

std::string probe(int port) {
    httplib::Client c("127.0.0.1", port);
    auto r = c.Get("/jsads1.aspx");
    return r ? r->body : "<no answer>";
}

TEST(ServerProcess, ABadCommandLineIsNamedAndExits2) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const Case cases[] = {
        {{"--listen", "nowhere"}, "--listen nowhere: not HOST:PORT"},
        {{"--threads", "0"}, "--threads 0: a number from 1 to 256"},
        {{"--db", "mysql://x"}, "--db mysql://x: use sqlite:PATH or postgresql://..."},
        {{"--frobnicate"}, "--frobnicate: unknown option (see --help)"},
        {{"--config"}, "--config needs a value"},
    };
    for (const Case& c : cases) {
        ChildServer child(c.args, false);
        EXPECT_EQ(child.wait(), 2);
        EXPECT_NE(child.errors().find(c.message), std::string::npos) << child.errors();
    }
}

TEST(ServerProcess, WhatStopsTheStartIsNamedAndNoPasswordIsShown) {
    TempDir dir;
    write(dir.path() / "bad.json", R"({"limits": {"window_days": 0}})");
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const Case cases[] = {
        {{"--config", (dir.path() / "bad.json").string(), "--listen", "127.0.0.1:0"},
         "bad.json: limits.window_days: must be a whole number in 1 ... 3660"},
        {{"--config", (dir.path() / "none.json").string()}, "none.json: cannot be read"},
        {{"--db", "postgresql://player:hunter2@127.0.0.1:1/board", "--listen", "127.0.0.1:0"},
         "cannot connect to PostgreSQL"},
    };
    for (const Case& c : cases) {
        ChildServer child(c.args, false);
        EXPECT_EQ(child.wait(), 1);
        EXPECT_NE(child.errors().find(c.message), std::string::npos) << child.errors();
        EXPECT_EQ(child.errors().find("hunter2"), std::string::npos) << child.errors();
    }
}

TEST(ServerProcess, SighupReadsTheConfigAgainAndABadOneLeavesTheOldInForce) {
    TempDir dir;
    auto config = dir.path() / "server.json";
    write(config, R"({"native_banner_blank": false})");
    ChildServer child({"--listen", "127.0.0.1:0", "--db",
                       "sqlite:" + (dir.path() / "s.sqlite").string(), "--config", config});
    EXPECT_EQ(probe(child.port()), "ok");

    write(config, R"({"native_banner_blank": true, "native_blank_marker": "blank please"})");
    child.signal(SIGHUP);
    for (int i = 0; i < 200 && probe(child.port()) != "blank please"; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(probe(child.port()), "blank please");

    write(config, R"({"native_banner_blank": "yes"})");
    child.signal(SIGHUP);
    for (int i = 0; i < 200 && child.errors().find("stays") == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_NE(child.errors().find("SIGHUP: the config in force stays: " + config.string() +
                                  ": native_banner_blank: must be true or false"),
              std::string::npos)
        << child.errors();
    EXPECT_EQ(probe(child.port()), "blank please");
    child.signal(SIGTERM);
    EXPECT_EQ(child.wait(), 0);
}

int connectTo(int port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

void sendAll(int fd, const std::string& s) {
    ASSERT_EQ(::send(fd, s.data(), s.size(), MSG_NOSIGNAL), ssize_t(s.size()));
}

TEST(ServerProcess, SigtermAnswersTheRequestInFlightThenExits0) {
    TempDir dir;
    ChildServer child(
        {"--listen", "127.0.0.1:0", "--db", "sqlite:" + (dir.path() / "s.sqlite").string()});
    std::string body = form({{"gameid", "1048"},
                             {"name", "Ann"},
                             {"score", "77"},
                             {"iconid", "2"},
                             {"star", "1"},
                             {"uid", "in-flight"},
                             {"date", recordDate()}});
    int fd = connectTo(child.port());
    ASSERT_GE(fd, 0);
    // Headers and half the body: the server has begun the request and waits for the rest.
    sendAll(fd,
            "POST /savescore.aspx HTTP/1.1\r\nHost: x\r\nConnection: close\r\n"
            "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                std::to_string(body.size()) + "\r\n\r\n" + body.substr(0, 10));
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    child.signal(SIGTERM);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_TRUE(child.running()) << child.errors();
    EXPECT_LT(connectTo(child.port()), 0) << "a new connection was taken while stopping";

    sendAll(fd, body.substr(10));
    std::string answer;
    char buf[1024];
    for (ssize_t n; (n = recv(fd, buf, sizeof buf, 0)) > 0;)
        answer.append(buf, size_t(n));
    close(fd);
    EXPECT_EQ(answer.rfind("HTTP/1.1 200", 0), 0u) << answer;
    EXPECT_EQ(child.wait(), 0) << child.errors();
    EXPECT_NE(child.errors().find("stopped"), std::string::npos);

    // The record is in the database the next server opens.
    ChildServer again(
        {"--listen", "127.0.0.1:0", "--db", "sqlite:" + (dir.path() / "s.sqlite").string()});
    httplib::Client c("127.0.0.1", again.port());
    auto r =
        c.Post("/getscore.aspx", "gameid=1048&uid=in-flight", "application/x-www-form-urlencoded");
    ASSERT_TRUE(r);
    EXPECT_NE(r->body.find("77##Ann##1##2##in-flight##"), std::string::npos) << r->body;
}

class KillTest : public testing::TestWithParam<Backend> {};

TEST_P(KillTest, AKilledServerLosesNoAcknowledgedRecord) {
    TempDir dir;
    auto config = dir.path() / "server.json";
    write(config, R"({"limits": {"submissions_per_minute": 1000000, "max_records": 1000000}})");
    const std::string db = freshDatabase(GetParam());
    std::set<std::string> acknowledged;
    int next = 0;
    constexpr int kRounds = 3, kSenders = 4;
    for (int round = 0; round < kRounds; ++round) {
        ChildServer child(
            {"--listen", "127.0.0.1:0", "--db", db, "--config", config, "--no-access-log"});
        std::mutex mutex;
        std::atomic<bool> stop{false};
        std::atomic<int> sent{0};
        std::vector<std::thread> senders;
        for (int s = 0; s < kSenders; ++s)
            senders.emplace_back([&] {
                httplib::Client c("127.0.0.1", child.port());
                c.set_read_timeout(5, 0);
                while (!stop) {
                    std::string name;
                    {
                        std::lock_guard lock(mutex);
                        name = "k" + std::to_string(next++);
                    }
                    auto r = c.Post("/savescore.aspx",
                                    form({{"gameid", "1048"},
                                          {"name", name},
                                          {"score", "5"},
                                          {"iconid", "1"},
                                          {"star", "1"},
                                          {"uid", "u-" + name},
                                          {"date", recordDate()}}),
                                    "application/x-www-form-urlencoded");
                    if (!r) return;  // the server is gone
                    ++sent;
                    if (r->status == 200) {
                        std::lock_guard lock(mutex);
                        acknowledged.insert(name);
                    }
                }
            });
        while (sent < 100 + 50 * round)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        child.signal(SIGKILL);
        stop = true;
        for (auto& t : senders)
            t.join();
        EXPECT_EQ(child.wait(), 128 + SIGKILL);
    }
    ChildServer after({"--listen", "127.0.0.1:0", "--db", db, "--config", config});
    httplib::Client c("127.0.0.1", after.port());
    auto r =
        c.Post("/getscore.aspx", "gameid=1048&uid=reader", "application/x-www-form-urlencoded");
    ASSERT_TRUE(r);
    std::set<std::string> stored;
    for (const auto& record : readBoard(r->body))
        stored.insert(record.at(1));
    for (const std::string& name : acknowledged)
        EXPECT_TRUE(stored.count(name)) << name;
    EXPECT_GE(acknowledged.size(), size_t(kRounds * 100));
}

INSTANTIATE_TEST_SUITE_P(Backends, KillTest, testing::Values(Backend::sqlite, Backend::postgresql),
                         [](const auto& info) { return nameOf(info.param); });

}  // namespace
