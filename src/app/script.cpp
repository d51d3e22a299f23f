/*
 * Turns a script file into checked commands and runs them in order against the game. Loading
 * parses the whole text first, so a bad line stops the script before its first command has run.
 * Each command then goes to its table row's handler, with the game, the output stream and a way to
 * take pictures. The first command that throws ends the run with status 1, while a quit request
 * ends it early with status 0.
 */
#include "app/script.h"

#include <fstream>
#include <iterator>
#include <ostream>

#include "app/capture.h"
#include "app/game.h"

namespace app {

std::optional<Script> loadScript(const std::string& file, std::ostream& err) {
    std::error_code ec;
    // On some systems a folder opens like a file, so it is caught here; `ec` keeps a failed lookup
    // from throwing.
    if (std::filesystem::is_directory(file, ec)) {
        err << file << ": is a folder, not a script\n";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::string text;
    if (in) text.assign(std::istreambuf_iterator<char>(in), {});
    if (!in.is_open() || in.bad()) {
        err << file << ": cannot be read\n";
        return std::nullopt;
    }
    ParsedScript parsed = parseScript(text);
    if (parsed.error) {
        err << file << ":" << parsed.error->line << ": " << parsed.error->message << "\n";
        return std::nullopt;
    }
    return Script{file, std::move(parsed.commands)};
}

ScriptDriver::ScriptDriver(Game& game) : game_(game) {}
// Defined here, where Capture is a complete type, as the unique_ptr needs to delete it.
ScriptDriver::~ScriptDriver() = default;

void ScriptDriver::execute(const ScriptCommand& command, std::ostream& out) {
    ScriptContext context{game_, out, [this](const std::filesystem::path& f) { screenshot(f); }};
    command.row->run(context, command);
}

void ScriptDriver::execute(const std::string& line, std::ostream& out) {
    execute(parseCommand(line), out);
}

void ScriptDriver::screenshot(const std::filesystem::path& file) {
    if (!capture_) capture_ = std::make_unique<Capture>(game_);
    capture_->save(file);
}

int ScriptDriver::run(const Script& script, std::ostream& out, std::ostream& err) {
    for (const ScriptCommand& c : script.commands) {
        try {
            execute(c, out);
        } catch (const std::exception& ex) {
            err << script.file << ":" << c.line << ": " << ex.what() << "\n";
            return 1;
        }
        if (game_.engine().quitRequested()) break;
    }
    return 0;
}

int ScriptDriver::run(const std::string& file, std::ostream& out, std::ostream& err) {
    auto script = loadScript(file, err);
    return script ? run(*script, out, err) : 1;
}

}  // namespace app
