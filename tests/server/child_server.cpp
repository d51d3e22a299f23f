#include "child_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <regex>
#include <stdexcept>
#include <thread>

namespace servertest {

ChildServer::ChildServer(std::vector<std::string> args, bool wait) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) throw std::runtime_error("no pipe");
    pid_ = fork();
    if (pid_ == 0) {
        dup2(pipeFds[1], 2);
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        close(pipeFds[0]);
        std::vector<char*> argv;
        std::string bin = PLIMBO_SERVER_BIN;
        argv.push_back(bin.data());
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(bin.c_str(), argv.data());
        _exit(127);
    }
    close(pipeFds[1]);
    err_ = pipeFds[0];
    fcntl(err_, F_SETFL, O_NONBLOCK);
    if (!wait) return;
    static const std::regex listening("listening on http://[^:]+:([0-9]+)/");
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    std::smatch m;
    while (!std::regex_search(errors_, m, listening)) {
        if (std::chrono::steady_clock::now() > until || !running())
            throw std::runtime_error("plimbo-server did not start: " + errors());
        readErrors(50);
    }
    port_ = std::stoi(m[1]);
}

ChildServer::~ChildServer() {
    if (running()) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (err_ >= 0) close(err_);
}

void ChildServer::readErrors(int timeoutMs) {
    pollfd p{err_, POLLIN, 0};
    if (poll(&p, 1, timeoutMs) <= 0) return;
    char buf[4096];
    for (ssize_t n; (n = read(err_, buf, sizeof buf)) > 0;)
        errors_.append(buf, size_t(n));
}

std::string ChildServer::errors() {
    readErrors(0);
    return errors_;
}

void ChildServer::signal(int sig) {
    kill(pid_, sig);
}

bool ChildServer::running() {
    if (status_ != -1) return false;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) != pid_) return true;
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return false;
}

int ChildServer::wait(double seconds) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (running() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    readErrors(0);
    return status_;
}

}  // namespace servertest
