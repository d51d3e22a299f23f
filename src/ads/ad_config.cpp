/*
 * Reads the server's short text answers into ids and types, with parseInt deciding what counts as
 * a number. Bad input is never an error: a list ends at the first bad piece and keeps what came
 * before it.
 */
#include "ads/ad_config.h"

#include <algorithm>
#include <charconv>

namespace ads {

namespace {
bool isSpace(char c) {
    // The range covers tab, line feed, vertical tab, form feed and carriage return.
    return c == ' ' || (c >= '\t' && c <= '\r');
}
}  // namespace

std::optional<int> parseInt(std::string_view t) {
    while (!t.empty() && isSpace(t.front()))
        t.remove_prefix(1);
    while (!t.empty() && isSpace(t.back()))
        t.remove_suffix(1);
    // std::from_chars takes a minus but no plus, so the plus is removed by hand.
    if (!t.empty() && t.front() == '+') {
        t.remove_prefix(1);
        if (!t.empty() && t.front() == '-') return std::nullopt;  // "+-3"
    }
    int v = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // The end must be reached, so "3a" is refused and not read as 3.
    if (t.empty() || ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
    return v;
}

void parseIds(std::string_view text, std::vector<int>& list) {
    for (;;) {
        size_t hash = text.find('#');
        auto id = parseInt(text.substr(0, hash));
        // "3##5" gives just 3: the empty piece between the marks ends the list.
        if (!id) return;
        list.push_back(*id);
        if (hash == std::string_view::npos) return;
        text.remove_prefix(hash + 1);
    }
}

bool parseInterstitial(std::string_view text, int& type, std::vector<int>& list) {
    // With two marks, as in "3#1~x~2", the type is 2, the ids are 3 and 1, and the middle is
    // ignored.
    size_t last = text.rfind('~');
    auto t = parseInt(last == std::string_view::npos ? text : text.substr(last + 1));
    if (!t) return false;
    type = *t;
    if (last != std::string_view::npos) parseIds(text.substr(0, text.find('~')), list);
    return true;
}

void removeUnsupported(std::vector<int>& list, std::span<const int> supported) {
    std::erase_if(list, [&](int id) {
        return std::find(supported.begin(), supported.end(), id) == supported.end();
    });
}

}  // namespace ads
