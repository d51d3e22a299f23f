#pragma once
// plimbo-server inside the test process, on a free loopback port, over SQLite or over the test
// binary's own throw-away PostgreSQL cluster. Tests talk to it through real HTTP.

#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "config.h"
#include "http_server.h"
#include "service.h"
#include "storage/storage.h"

namespace servertest {

enum class Backend { sqlite, postgresql };
std::string nameOf(Backend backend);

class TempDir {
  public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// A database of its own: a new SQLite file, or a new database in the PostgreSQL cluster,
// which is started on first use and stopped when the process ends. When the cluster cannot be
// started the test fails with the reason: a PostgreSQL half that skips would hide a broken
// backend.
std::string freshDatabase(Backend backend);

// The defaults, a submission limit high enough for any test, and house ads for every format.
server::Config testConfig();

class LiveServer {
  public:
    explicit LiveServer(Backend backend, server::Config config = testConfig(), int threads = 4);
    ~LiveServer();

    server::Service& service() { return *service_; }
    server::Storage& storage() { return *storage_; }
    const std::string& database() const { return db_; }
    int port() const { return http_->port(); }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port()) + "/"; }

    httplib::Result post(const std::string& path, const std::string& body,
                         const std::string& type = "application/x-www-form-urlencoded",
                         const httplib::Headers& headers = {});
    httplib::Result get(const std::string& path);

  private:
    std::string db_;
    std::unique_ptr<server::Storage> storage_;
    std::unique_ptr<server::Service> service_;
    std::unique_ptr<server::HttpServer> http_;
    std::unique_ptr<httplib::Client> client_;
};

// A form body with the values escaped: form({{"a", "1 2"}}) is "a=1+2".
std::string form(std::initializer_list<std::pair<std::string, std::string>> fields);

}  // namespace servertest

namespace servertest {

// Cases of a suite run against one server per backend, made on first use and kept for the
// whole test binary; each case starts with empty tables and the test config.
class ServerTest : public testing::TestWithParam<Backend> {
  protected:
    void SetUp() override;
    static void TearDownTestSuite();
    LiveServer& server();
    httplib::Result post(const std::string& path, const std::string& body) {
        return server().post(path, body);
    }
    // A submission of today's date with every field valid; `fields` replace or add values.
    httplib::Result submit(std::initializer_list<std::pair<std::string, std::string>> fields);
    // The board's answer for that device.
    httplib::Result board(const std::string& uid, const std::string& game = "1048");
};

// A record date as the game writes it, `daysAgo` before now (UTC).
std::string recordDate(int daysAgo = 0, int hour = 12);

}  // namespace servertest

#define SERVER_BACKENDS(Suite)                                                         \
    INSTANTIATE_TEST_SUITE_P(                                                          \
        Backends, Suite,                                                               \
        testing::Values(servertest::Backend::sqlite, servertest::Backend::postgresql), \
        [](const auto& info) { return servertest::nameOf(info.param); })
