/*
 * Turns the command line into an Options value. parseOptions() walks the arguments once, checks
 * values as it meets them, throws on the first wrong one and fills in the database and thread
 * defaults at the end. usage() shows the same default database that parsing would choose, because
 * both call defaultDatabase().
 */
#include "options.h"

#include <cstdlib>
#include <stdexcept>
#include <thread>

namespace server {
namespace {
// The error text in parseOptions() spells this number out, so change both together.
constexpr int kMaxThreads = 256;
}

std::string usage() {
    return "Usage: plimbo-server [OPTIONS]\n"
           "The maker's server of Plimbo: score submission, leaderboard, ad configuration,\n"
           "the desktop ad networks' fills, analytics.\n\n"
           "  --listen HOST:PORT  address to serve (default 127.0.0.1:8077)\n"
           "  --db DATABASE       sqlite:PATH (default " +
           defaultDatabase() +
           ")\n"
           "                      or postgresql://USER@HOST:PORT/NAME\n"
           "  --config FILE       ad lists, marker text, house ads, limits (JSON);\n"
           "                      read again on SIGHUP\n"
           "  --threads N         request threads (default: the number of CPUs)\n"
           "  --no-access-log     no line a request on standard output\n"
           "  --help, --version\n\n"
           "SIGTERM or SIGINT: the requests in flight are answered, then the server exits 0.\n";
}

std::string defaultDatabase() {
    std::string base;
    // A variable that is set but empty counts as unset. With only HOME=/home/u the result is
    // sqlite:/home/u/.local/share/plimbo-server/server.sqlite; with neither variable the path
    // starts at the current directory.
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x)
        base = x;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = std::string(home) + "/.local/share";
    else
        base = ".";
    return "sqlite:" + base + "/plimbo-server/server.sqlite";
}

std::string redacted(const std::string& db) {
    size_t scheme = db.find("://");
    if (scheme == std::string::npos) return db;
    size_t at = db.find('@', scheme + 3);
    size_t colon = db.find(':', scheme + 3);
    if (at == std::string::npos || colon == std::string::npos || colon > at) return db;
    return db.substr(0, colon + 1) + "***" + db.substr(at);
}

Options parseOptions(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Captures `i` by reference, so taking a value also moves the loop past it. The next
        // argument is taken whatever it looks like, even when it starts with dashes.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) throw std::invalid_argument(arg + " needs a value");
            return argv[++i];
        };
        if (arg == "--help" || arg == "-h") {
            // Parsing goes on, so a wrong option after --help still throws.
            o.help = true;
        } else if (arg == "--version") {
            o.version = true;
        } else if (arg == "--listen") {
            std::string text = value();
            auto a = parseListen(text);
            if (!a) throw std::invalid_argument("--listen " + text + ": not HOST:PORT");
            o.listen = *a;
        } else if (arg == "--db") {
            o.db = value();
            if (!o.db.starts_with("sqlite:") && !o.db.starts_with("postgresql://") &&
                !o.db.starts_with("postgres://"))
                throw std::invalid_argument("--db " + redacted(o.db) +
                                            ": use sqlite:PATH or postgresql://...");
        } else if (arg == "--config") {
            o.config = value();
        } else if (arg == "--threads") {
            std::string text = value();
            // Digits only rules out the signs and spaces std::stoi would accept, and three
            // characters at most keep it from overflowing. Zero is refused, which leaves 0 to mean
            // "not given" below.
            if (text.empty() || text.size() > 3 ||
                text.find_first_not_of("0123456789") != std::string::npos || std::stoi(text) < 1 ||
                std::stoi(text) > kMaxThreads)
                throw std::invalid_argument("--threads " + text + ": a number from 1 to 256");
            o.threads = std::stoi(text);
        } else if (arg == "--no-access-log") {
            o.accessLog = false;
        } else {
            throw std::invalid_argument(arg + ": unknown option (see --help)");
        }
    }
    if (o.db.empty()) o.db = defaultDatabase();
    // hardware_concurrency() may return 0 when the count is unknown; the floor of 2 covers that
    // and a single CPU.
    if (!o.threads) o.threads = int(std::max(2u, std::thread::hardware_concurrency()));
    return o;
}

}  // namespace server
