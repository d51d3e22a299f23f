#pragma once
// The real plimbo-server binary as a child process: started with arguments, its standard error
// read until it says where it listens, then signalled, waited for or killed.

#include <string>
#include <vector>

namespace servertest {

class ChildServer {
  public:
    // Starts the binary; with `wait` true, returns once it listens (fails the test otherwise).
    explicit ChildServer(std::vector<std::string> args, bool wait = true);
    ~ChildServer();

    int port() const { return port_; }
    void signal(int sig);
    // The exit status, or 128 + signal; -1 when it has not ended within `seconds`.
    int wait(double seconds = 10);
    bool running();
    // Everything it wrote to standard error so far.
    std::string errors();

  private:
    void readErrors(int timeoutMs);
    int pid_ = -1;
    int err_ = -1;
    int port_ = 0;
    int status_ = -1;
    std::string errors_;
};

}  // namespace servertest
