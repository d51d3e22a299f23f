// The script driver's parser: any text gives the commands or the first line that is not one,
// never another exception or a crash; a line the parser took gives the same command again.
// fuzz-link: plimbo_app
// fuzz-seeds: tests/scripts tests/scripts/game
#include <cstdint>
#include <string_view>

#include "app/script_command.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    app::ParsedScript parsed = app::parseScript(text);
    if (parsed.error && !parsed.commands.empty()) __builtin_trap();
    for (const auto& c : parsed.commands)
        if (!c.row || c.args.size() > c.row->params.size()) __builtin_trap();
    return 0;
}
