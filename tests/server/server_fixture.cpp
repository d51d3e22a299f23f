/*
 * Runs the server inside the test process and gives tests the means to talk to it. A LiveServer
 * stacks storage, service, HTTP server and client on a database from freshDatabase, each layer
 * using the one before it. For PostgreSQL the first such database also starts a cluster through a
 * shell script, and the later ones share it. ServerTest keeps its servers in a map by backend,
 * resets tables, config and rate limits before each case, and drops the servers when a suite ends.
 */
#include "server_fixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <random>

#include "storage/database.h"

namespace servertest {
namespace fs = std::filesystem;

namespace {

// The two literals are joined at compile time, so PLIMBO_TESTS_DIR has to be defined as a quoted
// string.
const char* const kPgScript = PLIMBO_TESTS_DIR "/server/pg_cluster.sh";

// Binds to port 0, which lets the kernel choose, and reads the choice back with getsockname. The
// port is free again after the close, so another process can take it before the cluster does; that
// is one way for a start attempt to fail.
int freePort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&a), len) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0)
        throw std::runtime_error("no free port on 127.0.0.1");
    ::close(fd);
    return ntohs(a.sin_port);
}

// The cluster of this process.
class Cluster {
  public:
    // The local static starts the cluster on the first call, once even if several threads ask, and
    // its destructor stops it at process exit.
    static Cluster& instance() {
        static Cluster c;
        return c;
    }
    std::string uri(const std::string& database) const {
        return "postgresql://postgres@127.0.0.1:" + std::to_string(port_) + "/" + database;
    }
    const std::string& problem() const { return problem_; }

  private:
    Cluster() {
        // Each attempt gets a new folder and a new port. Assigning dir_ deletes the folder of the
        // failed attempt, so its start.err has to be read into problem_ before the loop comes
        // round again.
        for (int attempt = 0; attempt < 3 && !up_; ++attempt) {
            dir_ = std::make_unique<TempDir>();
            port_ = freePort();
            std::string cmd = std::string(kPgScript) + " start " + dir_->path().string() + " " +
                              std::to_string(port_) + " 2>" + (dir_->path() / "start.err").string();
            up_ = std::system(cmd.c_str()) == 0;
            if (!up_) {
                std::ifstream err(dir_->path() / "start.err");
                problem_.assign(std::istreambuf_iterator<char>(err), {});
            }
        }
        // Even a first attempt that succeeds leaves the initial "not started" here, and a later
        // one leaves the error before it. freshDatabase throws while there is any text.
        if (up_) problem_.clear();
    }
    // The body runs before the members are destroyed, so the cluster is stopped while its folder
    // still exists.
    ~Cluster() {
        if (up_) std::system((std::string(kPgScript) + " stop " + dir_->path().string()).c_str());
    }
    std::unique_ptr<TempDir> dir_;
    int port_ = 0;
    bool up_ = false;
    std::string problem_ = "not started";
};

}  // namespace

std::string nameOf(Backend b) {
    return b == Backend::sqlite ? "sqlite" : "postgresql";
}

TempDir::TempDir() {
    // mkdtemp writes the final name over the X's, so it needs a mutable string, and path_ is taken
    // from it afterwards.
    std::string pattern = (fs::temp_directory_path() / "plimbo-server-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
    path_ = pattern;
    fs::permissions(path_, fs::perms::all);  // the cluster's user writes here too
}

TempDir::~TempDir() {
    // With an error_code remove_all reports a failed deletion there instead of throwing out of a
    // destructor.
    std::error_code ec;
    fs::remove_all(path_, ec);
}

// Both backends draw on one counter, so a number isn't used twice in a process. The SQLite files
// share a folder that lasts until exit. For PostgreSQL, process 4321 on its second call gets
// "t4321_2".
std::string freshDatabase(Backend backend) {
    static std::atomic<int> counter{0};
    if (backend == Backend::sqlite) {
        static TempDir dir;
        return "sqlite:" + (dir.path() / ("db" + std::to_string(++counter) + ".sqlite")).string();
    }
    Cluster& cluster = Cluster::instance();
    if (!cluster.problem().empty())
        throw std::runtime_error("the test's PostgreSQL cluster did not start: " +
                                 cluster.problem());
    std::string name = "t" + std::to_string(::getpid()) + "_" + std::to_string(++counter);
    // CREATE DATABASE has to be sent from a database that already exists, here "postgres".
    server::connectPostgres(cluster.uri("postgres"))->script("CREATE DATABASE " + name);
    return cluster.uri(name);
}

server::Config testConfig() {
    server::Config c;
    c.submissionsPerMinute = 1'000'000;
    c.boardCacheMs = 0;    // every answer as stored; the cache has its own case
    c.uidHashSecret = "";  // the database's own, as on a first start
    // Two ads per format, told apart by title and by duration, 11 and 12. The format's index also
    // picks its name, so houseAds and kAdFormatNames must keep the same order.
    for (size_t f = 0; f < c.houseAds.size(); ++f)
        for (int i = 1; i <= 2; ++i)
            c.houseAds[f].push_back(
                {.title = std::string(server::kAdFormatNames[f]) + " " + std::to_string(i),
                 .text = "Run, jump, collect.",
                 .background = "#102030",
                 .foreground = "#FFFFFF",
                 .accent = "#FFCC00",
                 .duration = 10 + i,
                 .click = "https://example.org/plimbo"});
    return c;
}

LiveServer::LiveServer(Backend backend, server::Config config, int threads)
    : db_(freshDatabase(backend)) {
    // The order matters: the service takes a reference to the storage and the HTTP server one to
    // the service. The server listens on port 0, so the client can be made just after it, when
    // port() can be asked.
    storage_ = server::openStorage(db_, size_t(threads));
    service_ = std::make_unique<server::Service>(*storage_, std::move(config), nullptr);
    http_ = std::make_unique<server::HttpServer>(*service_, server::ListenAddress{"127.0.0.1", 0},
                                                 threads);
    client_ = std::make_unique<httplib::Client>("127.0.0.1", port());
    client_->set_read_timeout(10, 0);
}

// Takes the layers down in reverse, so that none outlives the one it refers to.
LiveServer::~LiveServer() {
    client_.reset();
    http_.reset();
    service_.reset();
    storage_.reset();
}

httplib::Result LiveServer::post(const std::string& path, const std::string& body,
                                 const std::string& type, const httplib::Headers& headers) {
    return client_->Post(path, headers, body, type);
}

httplib::Result LiveServer::get(const std::string& path) {
    return client_->Get(path);
}

// Escapes values but not field names, so names must be plain. The value "a&b ë" becomes
// "a%26b+%C3%AB".
std::string form(std::initializer_list<std::pair<std::string, std::string>> fields) {
    std::string out;
    for (const auto& [name, value] : fields) {
        if (!out.empty()) out += '&';
        out += name + "=";
        // Unsigned, because a negative char would be invalid for isalnum and would give c >> 4 a
        // negative index. For 0xC3 the two digits are hex[12] and hex[3].
        for (unsigned char c : value) {
            if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
                out += char(c);
            } else if (c == ' ') {
                out += '+';
            } else {
                static const char* hex = "0123456789ABCDEF";
                out += '%';
                out += hex[c >> 4];
                out += hex[c & 15];
            }
        }
    }
    return out;
}

}  // namespace servertest

namespace servertest {
namespace {
std::map<Backend, std::unique_ptr<LiveServer>>& servers() {
    static std::map<Backend, std::unique_ptr<LiveServer>> all;
    return all;
}
}  // namespace

LiveServer& ServerTest::server() {
    auto& slot = servers()[GetParam()];
    if (!slot) slot = std::make_unique<LiveServer>(GetParam());
    return *slot;
}

// The server outlives a case, so whatever the last one stored, configured or used up of its limit
// has to be undone here.
void ServerTest::SetUp() {
    server().storage().script(
        "DELETE FROM scores; DELETE FROM ad_events; DELETE FROM ad_impressions; "
        "DELETE FROM events");
    server().service().reload(testConfig());
    server().service().clearRateLimits();
}

// Being static, this has no current parameter, so it drops the servers of both backends. The next
// suite's first server() call builds a new one on a new database.
void ServerTest::TearDownTestSuite() {
    servers().clear();
}

httplib::Result ServerTest::submit(
    std::initializer_list<std::pair<std::string, std::string>> changes) {
    // A change whose name is in this list overwrites the value in place; another name is appended
    // at the end. A field can be emptied this way but not left out.
    std::vector<std::pair<std::string, std::string>> fields = {
        {"gameid", "1048"}, {"name", "Ann"},  {"score", "100"},      {"iconid", "3"},
        {"star", "1"},      {"uid", "dev-a"}, {"date", recordDate()}};
    for (const auto& change : changes) {
        bool replaced = false;
        for (auto& f : fields)
            if (f.first == change.first) f.second = change.second, replaced = true;
        if (!replaced) fields.push_back(change);
    }
    std::string body;
    for (const auto& f : fields)
        body += (body.empty() ? "" : "&") + form({f});
    return post("/savescore.aspx", body);
}

httplib::Result ServerTest::board(const std::string& uid, const std::string& game) {
    return post("/getscore.aspx", form({{"gameid", game}, {"uid", uid}}));
}

// Goes back in steps of 24 hours and then sets the time to the given hour, 30 minutes, 0 seconds.
// The month comes first: 4 March 2026 with the defaults is "03/04/2026 12:30:00". Today's record
// can therefore lie later than the current time.
std::string recordDate(int daysAgo, int hour) {
    auto t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now() -
                                                  std::chrono::hours(24 * daysAgo));
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_year + 1900, hour, 30, 0);
    return buf;
}

}  // namespace servertest
