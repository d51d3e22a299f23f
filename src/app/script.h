#pragma once
// The headless driver: runs a script of commands (see script_command.h) against the real game.

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/script_command.h"

namespace app {

class Game;
class Capture;

struct Script {
    std::string file;
    std::vector<ScriptCommand> commands;
};

// Reads and checks a whole script. When it cannot be read or a line is not a command, writes
// "FILE:LINE: message" to err and returns nothing.
std::optional<Script> loadScript(const std::string& file, std::ostream& err);

class ScriptDriver {
  public:
    explicit ScriptDriver(Game& game);
    ~ScriptDriver();

    // Runs the script; returns the exit status (0 done, 1 a command failed). Failures are
    // written to err as "FILE:LINE: message".
    int run(const Script& script, std::ostream& out, std::ostream& err);
    int run(const std::string& file, std::ostream& out, std::ostream& err);
    // One command (for tests); throws ScriptFailure with the message on failure.
    void execute(const std::string& line, std::ostream& out);
    // Saves a PNG of the game as its window would show it now; throws std::runtime_error.
    void screenshot(const std::filesystem::path& file);

  private:
    void execute(const ScriptCommand& command, std::ostream& out);

    Game& game_;
    std::unique_ptr<Capture> capture_;
};

}  // namespace app
