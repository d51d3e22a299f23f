// plimbo-server under load on loopback: savescore.aspx and getscore.aspx with 100,000 stored
// records, 64 connections, on SQLite and on PostgreSQL, side by side with a bare libmicrohttpd
// handler that answers "ok". Counters: requests a second, p50 and p99 in milliseconds, and the
// rate as a share of the bare handler's.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <random>

#include "bare_server.h"
#include "http_server.h"
#include "load_client.h"
#include "protocol/record_date.h"
#include "service.h"
#include "storage/database.h"
#include "storage/storage.h"

namespace {
namespace fs = std::filesystem;
using namespace serverbench;

constexpr int kThreads = 8;  // request threads of both servers
constexpr int kConnections = 64;
constexpr int kRecords = 100'000;
constexpr auto kDuration = std::chrono::seconds(3);

int64_t nowMicros() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The current time in UTC. tm counts years from 1900 and months from 0, hence the two corrections.
std::string today() {
    auto t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&t, &tm);
    return protocol::formatRecordDate(
        {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec});
}

std::string saveBody(size_t i) {
    // Seeded by the first request number the thread sees. The two client threads start at 0 and 1,
    // so their seeds are 7 and 8 and their sequences differ; drive makes new threads for each
    // call, so every run repeats the same sequences.
    thread_local std::mt19937 gen(7 + unsigned(i));
    // Stays within 0 to 99,999, the device numbers that seeding stores, so saves go to devices
    // that already have a record.
    std::string uid = "device-" + std::to_string(gen() % kRecords);
    return "gameid=1048&name=Runner+" + std::to_string(i % 1000) +
           "&score=" + std::to_string(gen() % 1'000'000) + "&iconid=" + std::to_string(1 + i % 10) +
           "&star=3&uid=" + uid + "&date=" + [] {
               std::string d = today(), out;
               // Escapes the date for a form body: "1/2 3:4" becomes "1%2F2+3%3A4".
               for (char c : d)
                   out += c == '/' ? "%2F" : c == ' ' ? "+" : c == ':' ? "%3A" : std::string(1, c);
               return out;
           }();
}

// Walks through the seeded devices in order and wraps round: request 100,005 asks for device-5.
std::string boardBody(size_t i) {
    return "gameid=1048&uid=device-" + std::to_string(i % kRecords);
}

// One server with 100,000 records per backend, made on first use.
struct Backend {
    // Each of these three is built on a reference to the one before it, so they are made in this
    // order and must be taken down in reverse.
    std::unique_ptr<server::Storage> storage;
    std::unique_ptr<server::Service> service;
    std::unique_ptr<server::HttpServer> http;
    std::FILE* log = nullptr;
    std::string url;
};

// Holds what is costly to set up, so that the benchmarks share it: the seeded backends, the
// PostgreSQL cluster and the bare rate. Each is made when first asked for and cleaned up at
// process exit.
class Bench {
  public:
    static Bench& instance() {
        static Bench b;
        return b;
    }
    // The database address, or "" with `why` set.
    std::string database(const std::string& kind, std::string& why);
    Backend* backend(const std::string& kind, std::string& why);
    double bareRate();

  private:
    ~Bench();
    fs::path dir_;
    int pgPort_ = 0;
    // PostgreSQL is started at most once. A failure is kept in pgProblem_, so later benchmarks
    // skip with the same reason instead of trying again.
    bool pgTried_ = false;
    std::string pgProblem_;
    // A map keeps its elements in place when others are added, so the pointers that backend()
    // hands out stay valid.
    std::map<std::string, Backend> backends_;
    // 0 means not measured yet.
    double bare_ = 0;
};

// Binding to port 0 makes the system pick an unused port, and getsockname reads it back. The
// socket is closed before returning so that the server to be started can bind the number.
int freePort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    bind(fd, reinterpret_cast<sockaddr*>(&a), len);
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    close(fd);
    return ntohs(a.sin_port);
}

std::string Bench::database(const std::string& kind, std::string& why) {
    if (dir_.empty()) {
        std::string tmpl = (fs::temp_directory_path() / "plimbo-server-bench-XXXXXX").string();
        // mkdtemp writes the final name over the X's, so it needs a string it may modify.
        dir_ = mkdtemp(tmpl.data());
        fs::permissions(dir_, fs::perms::all);
    }
    if (kind == "sqlite") return "sqlite:" + (dir_ / "bench.sqlite").string();
    if (!pgTried_) {
        pgTried_ = true;
        pgPort_ = freePort();
        std::string cmd = std::string(PLIMBO_SOURCE_DIR "/tests/server/pg_cluster.sh start ") +
                          dir_.string() + " " + std::to_string(pgPort_) + " >/dev/null 2>&1";
        if (std::system(cmd.c_str()) != 0) pgProblem_ = "PostgreSQL did not start";
    }
    why = pgProblem_;
    return why.empty() ? "postgresql://postgres@127.0.0.1:" + std::to_string(pgPort_) + "/postgres"
                       : "";
}

// The first call for a kind connects, stores the records and starts the server; later calls return
// the same backend, including whatever earlier benchmarks saved in it. Returns null, with `why`
// set, when the database cannot be had.
Backend* Bench::backend(const std::string& kind, std::string& why) {
    if (auto it = backends_.find(kind); it != backends_.end()) return &it->second;
    std::string db = database(kind, why);
    if (db.empty()) return nullptr;
    // Added only once there is an address, so a kind whose database failed leaves no empty entry
    // to be found by the next call.
    Backend& b = backends_[kind];
    b.storage = server::openStorage(db, kThreads);
    // The records of many players over the last weeks, one per device.
    auto seed = server::connect(db);
    seed->prepare("seed",
                  "INSERT INTO scores (game_id, uid, day, score, name, icon, star, date_text, "
                  "received_at, country, country_short) VALUES ('1048', $1, $2, $3, $4, 3, 4, $5, "
                  "$6, '', '')");
    // A fixed seed gives the same scores and ages in every run.
    std::mt19937 gen(1);
    int64_t now = nowMicros();
    std::string date = today();
    int64_t day = protocol::parseRecordDate(date)->dayNumber();
    // One transaction for all 100,000 rows; a commit for each row would make seeding far slower.
    seed->begin();
    // Every row carries today's day and date text. Only received_at is spread, by up to 30 days:
    // the random part is below 30 x 86,400 = 2,592,000 seconds, then turned into microseconds.
    for (int i = 0; i < kRecords; ++i)
        seed->run("seed", {"device-" + std::to_string(i), day, int64_t(gen() % 1'000'000),
                           "Runner " + std::to_string(i % 1000), date,
                           now - int64_t(gen() % (30LL * 86400)) * 1'000'000});
    seed->commit();
    server::Config config;
    // About 1.67 million a second, far above what this load reaches, so that the limit does not
    // shape the result.
    config.submissionsPerMinute = 100'000'000;
    b.log = std::fopen("/dev/null", "w");
    b.service = std::make_unique<server::Service>(*b.storage, config, b.log);
    // Port 0 lets the system choose; the real port is read back for the URL.
    b.http = std::make_unique<server::HttpServer>(*b.service, server::ListenAddress{"127.0.0.1", 0},
                                                  kThreads);
    b.url = "http://127.0.0.1:" + std::to_string(b.http->port()) + "/";
    return &b;
}

// Measured once and then reused as the base for every share. The bare server is gone before this
// returns, so it does not compete with the server under test.
double Bench::bareRate() {
    if (!bare_) {
        BareServer bare(kThreads);
        bare_ = drive("http://127.0.0.1:" + std::to_string(bare.port()) + "/savescore.aspx",
                      kConnections, kDuration, saveBody)
                    .rate();
    }
    return bare_;
}

// Servers go first, then the services they use, then the storage. The log is closed after the
// service that was given it, and PostgreSQL is stopped before the folder handed to its script is
// deleted.
Bench::~Bench() {
    for (auto& [kind, b] : backends_) {
        b.http.reset();
        b.service.reset();
        b.storage.reset();
        if (b.log) std::fclose(b.log);
    }
    if (pgTried_ && pgProblem_.empty())
        std::system(
            (std::string(PLIMBO_SOURCE_DIR "/tests/server/pg_cluster.sh stop ") + dir_.string())
                .c_str());
    std::error_code ec;
    // The error code overload keeps a failed removal from throwing out of a destructor.
    if (!dir_.empty()) fs::remove_all(dir_, ec);
}

void report(benchmark::State& state, const LoadResult& r) {
    state.counters["req_per_s"] = r.rate();
    state.counters["p50_ms"] = r.percentile(50);
    state.counters["p99_ms"] = r.percentile(99);
    state.counters["p999_ms"] = r.percentile(99.9);
    state.counters["failures"] = double(r.failures);
}

// Takes a measurement of its own rather than the cached bareRate(). Starting the server falls
// inside the benchmark's time, but the counters use only the time measured by the client.
void BM_BareOk(benchmark::State& state) {
    for (auto _ : state) {
        BareServer bare(kThreads);
        auto r = drive("http://127.0.0.1:" + std::to_string(bare.port()) + "/savescore.aspx",
                       kConnections, kDuration, saveBody);
        report(state, r);
    }
}

// Seeding and the bare measurement happen before the loop, so neither is part of the timed
// iteration.
void run(benchmark::State& state, const std::string& kind, const char* path,
         std::string (*body)(size_t)) {
    std::string why;
    Backend* b = Bench::instance().backend(kind, why);
    if (!b) {
        state.SkipWithError(why.c_str());
        return;
    }
    double bare = Bench::instance().bareRate();
    for (auto _ : state) {
        auto r = drive(b->url + path, kConnections, kDuration, body);
        report(state, r);
        state.counters["of_bare"] = bare > 0 ? r.rate() / bare : 0;
    }
}

void BM_SaveScore(benchmark::State& state, const char* kind) {
    run(state, kind, "savescore.aspx", saveBody);
}
void BM_GetScore(benchmark::State& state, const char* kind) {
    run(state, kind, "getscore.aspx", boardBody);
}

// One iteration already lasts the full three seconds of load. Real time is used because the main
// thread spends that time waiting for the client threads, and its CPU time would show almost
// nothing.
BENCHMARK(BM_BareOk)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_SaveScore, sqlite, "sqlite")
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
// Registered after the savescore run of the same kind, so in a full run it reads a table that has
// already taken those saves.
BENCHMARK_CAPTURE(BM_GetScore, sqlite, "sqlite")
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_SaveScore, postgresql, "postgresql")
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_GetScore, postgresql, "postgresql")
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace
