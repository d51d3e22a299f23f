#include "app/excerpt.h"

namespace app {
namespace {
// The first `most` bytes or fewer: never a UTF-8 character cut in two.
std::string_view head(std::string_view text, size_t most) {
    size_t cut = most;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return text.substr(0, cut);
}
}  // namespace

std::string excerpt(std::string_view text, size_t most) {
    if (text.size() <= most) return "\"" + std::string(text) + "\"";
    return "\"" + std::string(head(text, most)) + "...\" (" + std::to_string(text.size()) +
           " characters)";
}

std::string jsonExcerpt(const nlohmann::json& value, size_t most) {
    std::string s = value.dump();
    if (s.size() <= most) return s;
    return std::string(head(s, most)) + "... (" + std::to_string(s.size()) + " characters)";
}

}  // namespace app
