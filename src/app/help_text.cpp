/*
 * Builds the entry line by line, with lead holding what stands before the help: first the syntax,
 * then only spaces.
 */
#include "app/help_text.h"

namespace app {

std::string helpEntry(std::string_view syntax, std::string_view help, size_t column) {
    std::string out, lead = "  " + std::string(syntax);
    // At least one space must part the two: for column 10, a syntax of 7 characters fits and one
    // of 8 does not.
    if (lead.size() + 1 > column) {
        out += lead + "\n";
        lead.clear();
    }
    for (size_t at = 0;;) {
        size_t nl = help.find('\n', at);
        lead.resize(column, ' ');
        out += lead;
        out += help.substr(at, nl == std::string_view::npos ? std::string_view::npos : nl - at);
        out += "\n";
        lead.clear();
        if (nl == std::string_view::npos) return out;
        at = nl + 1;
    }
}

}  // namespace app
