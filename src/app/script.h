#pragma once
// The headless driver: runs a script of commands against the real game.

#include <iosfwd>
#include <string>

namespace app {

class Game;

class ScriptDriver {
  public:
    explicit ScriptDriver(Game& game) : game_(game) {}
    // Runs the script; returns the exit status (0 done, 1 a command failed). Failures are
    // written to err as "FILE:LINE: message".
    int run(const std::string& file, std::ostream& out, std::ostream& err);
    // One command (for tests); throws std::runtime_error with the message on failure.
    void execute(const std::string& line, std::ostream& out);

  private:
    Game& game_;
};

}  // namespace app
