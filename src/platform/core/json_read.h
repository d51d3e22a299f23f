#pragma once
// JSON from outside the program (scene files, script values, statics). Parsing refuses what the
// rest of the code cannot handle safely: values nested deeper than a limit (copying, comparing
// and printing JSON recurse), numbers that do not fit a double, and duplicate keys (the later
// one would silently win). Messages quote at most a short excerpt of what was read, so a huge
// value never ends up whole in a log line.

#include <cstddef>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

class JsonError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Deep enough for every file the game ships (a scene is far below 100), shallow enough that
// any recursive use of the value is safe, also under the sanitizers.
inline constexpr int kMaxJsonDepth = 256;

// Throws JsonError: "line 3, column 14: ..." for a syntax error or a number out of range, or
// "at /objects/0/children/2: ..." (a JSON pointer) for too deep a nesting or a duplicate key.
nlohmann::json parseJson(std::string_view text, int maxDepth = kMaxJsonDepth);

// How deeply arrays and objects nest in value: 0 for a number, 1 for [1, 2], 2 for [[1]].
// Walks without recursion, so it is safe on any value.
int jsonDepth(const nlohmann::json& value);

// At most about max bytes of text for a message: control bytes shown as \xNN, a longer text cut
// in the middle with "...".
std::string excerpt(std::string_view text, size_t max = 80);
// A value as compact JSON for a message, cut to about max bytes; safe on any depth and size.
std::string jsonExcerpt(const nlohmann::json& value, size_t max = 80);

}  // namespace engine
