// plimbo-server: serves until SIGTERM or SIGINT, reads its config again on SIGHUP.
#include <signal.h>

#include <cstdio>
#include <exception>

#include "config.h"
#include "http_server.h"
#include "options.h"
#include "service.h"
#include "storage/storage.h"

#ifndef PLIMBO_VERSION
#define PLIMBO_VERSION "0"
#endif

namespace {

void say(const std::string& line) {
    std::fprintf(stderr, "plimbo-server: %s\n", line.c_str());
    std::fflush(stderr);
}

server::Config loadConfig(const std::string& file) {
    return file.empty() ? server::Config{} : server::readConfig(file);
}

int serve(const server::Options& o) {
    // Signals are taken by this thread only, with sigwait: the request threads never see them.
    sigset_t signals;
    // The set holds the signals sigwait() takes in the loop below; adding one here needs a branch
    // there too, since whatever is not SIGHUP stops the server.
    sigemptyset(&signals);
    for (int s : {SIGTERM, SIGINT, SIGHUP})
        sigaddset(&signals, s);
    // Must come before openStorage() and HttpServer: a thread inherits the mask of the thread that
    // creates it, so one started earlier could still take SIGTERM with its default action and end
    // the process.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    // Writing to a socket whose peer has closed then fails with EPIPE instead of ending the
    // process.
    signal(SIGPIPE, SIG_IGN);

    server::Config config = loadConfig(o.config);
    auto storage = server::openStorage(o.db, size_t(o.threads));
    // Line buffering sends each access log line out at its newline even into a pipe or file;
    // setvbuf() has to run before the first output on the stream.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    server::Service service(*storage, std::move(config), o.accessLog ? stdout : nullptr);
    server::HttpServer http(service, o.listen, o.threads);
    say("listening on http://" + o.listen.host + ":" + std::to_string(http.port()) + "/ with " +
        server::redacted(o.db) + ", " + std::to_string(o.threads) + " threads");

    for (;;) {
        int s = 0;
        // A signal that arrives while a reload runs stays pending and is taken on the next turn;
        // several SIGHUPs in that time merge into one.
        sigwait(&signals, &s);
        if (s == SIGHUP) {
            if (o.config.empty()) {
                say("SIGHUP: no --config file to read; nothing changed");
                continue;
            }
            try {
                // A file that cannot be read throws before reload() is called, and reload() swaps
                // its state last, so the old config stays whole.
                service.reload(server::readConfig(o.config));
                say("SIGHUP: " + o.config + " read again");
            } catch (const std::exception& e) {
                say(std::string("SIGHUP: the config in force stays: ") + e.what());
            }
            continue;
        }
        say(std::string(s == SIGTERM ? "SIGTERM" : "SIGINT") +
            ": answering the requests in flight, then stopping");
        http.stop();
        // Destroyed while `service` still lives, because write callbacks lock its mutex and count
        // in its metrics.
        storage.reset();
        say("stopped");
        return 0;
    }
}

}  // namespace

int main(int argc, char** argv) {
    server::Options options;
    try {
        options = server::parseOptions(argc, argv);
    } catch (const std::exception& e) {
        say(e.what());
        return 2;
    }
    if (options.help) {
        std::fputs(server::usage().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("plimbo-server %s\n", PLIMBO_VERSION);
        return 0;
    }
    try {
        return serve(options);
    } catch (const std::exception& e) {
        say(e.what());
        return 1;
    }
}
