#pragma once
// The script driver's commands: one table row each (name, arguments, help line, handler) that
// feeds the parser, the handlers and `plimbo --help`. Parsing needs no game, so a whole script
// is checked before its first command runs, and the parser can be fed any text.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/excerpt.h"

namespace app {

class Game;

// A command that cannot be carried out; the driver adds the file and line.
struct ScriptFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};
[[noreturn]] void fail(const std::string& message);

// What a command works on while it runs.
struct ScriptContext {
    Game& game;
    std::ostream& out;
    // Saves a picture of the game as a window would show it now.
    std::function<void(const std::filesystem::path&)> screenshot;
};

enum class ArgKind : uint8_t {
    Word,      // one word, or a quoted text that may hold spaces: an object, a scene, a key
    Text,      // the rest of the line; a JSON string in quotes is unquoted
    Json,      // the rest of the line as a JSON value
    Whole,     // a whole number from wholeLo to wholeHi
    Number,    // a number from lo to hi
    Choice,    // one of the words of the name: "begin|move|end"
    Compare,   // ==, !=, <, <=, >, >= or ~=
    Path,      // a path into the state: objects["replayPage"].active
    DateTime,  // 2026-12-22T23:59:00
};

struct Param {
    const char* name;
    ArgKind kind = ArgKind::Word;
    bool optional = false;  // only the last ones may be left out
    uint64_t wholeLo = 0, wholeHi = 0;
    double lo = 0, hi = 0;
};

// One argument as the parser checked it.
struct ScriptArg {
    bool given = false;
    std::string text;  // the word or text, unquoted
    bool quoted = false;
    uint64_t whole = 0;
    double number = 0;
    nlohmann::json json;
};

struct ScriptCommand;

struct CommandRow {
    const char* name;  // one word, or words ("ads fill") for a family of commands
    std::vector<Param> params;
    const char* help;  // '\n' starts another line of help
    void (*run)(ScriptContext&, const ScriptCommand&);
};

struct ScriptCommand {
    int line = 0;
    const CommandRow* row = nullptr;
    std::vector<ScriptArg> args;
    const ScriptArg& operator[](size_t i) const { return args[i]; }
};

struct ScriptError {
    int line = 0;
    std::string message;
};

// Every command, in the order --help lists them.
const std::vector<CommandRow>& commandTable();

// A whole script: the commands, or the first line that is not one. '#' starts a comment
// outside quotes; blank lines are skipped.
struct ParsedScript {
    std::vector<ScriptCommand> commands;
    std::optional<ScriptError> error;
};
ParsedScript parseScript(std::string_view text);
// One command line (no comment); throws ScriptFailure.
ScriptCommand parseCommand(std::string_view line, int lineNumber = 0);

// The commands' part of --help.
std::string commandHelp();

// Argument kinds for the table.
constexpr uint64_t kMostFrames = uint64_t(1) << 40;
Param word(const char* name);
Param optionalWord(const char* name);
Param text(const char* name);
Param optionalText(const char* name);
Param jsonValue(const char* name);
Param whole(const char* name, uint64_t lo, uint64_t hi);
Param number(const char* name, double lo, double hi);
Param choice(const char* words);
Param comparison();
Param statePath();
Param dateTime();

}  // namespace app
