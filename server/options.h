#pragma once
// plimbo-server's command line.

#include <optional>
#include <string>

#include "http_server.h"

namespace server {

struct Options {
    ListenAddress listen;
    std::string db;      // "sqlite:PATH" or "postgresql://..."
    std::string config;  // empty: the built-in settings
    int threads = 0;
    bool accessLog = true;
    bool help = false, version = false;
};

// Throws std::invalid_argument naming the option that is wrong.
Options parseOptions(int argc, char** argv);
std::string usage();
// $XDG_DATA_HOME/plimbo-server/server.sqlite, else ~/.local/share/plimbo-server/server.sqlite.
std::string defaultDatabase();
// The database address fit for a log line: a password in it is replaced by "***".
std::string redacted(const std::string& db);

}  // namespace server
