#pragma once
// One entry of --help: the syntax, then its help in a column ('\n' in the help starts another
// line in that column; a syntax too wide for its column gets a line of its own).

#include <string>
#include <string_view>

namespace app {

std::string helpEntry(std::string_view syntax, std::string_view help, size_t column);

}  // namespace app
