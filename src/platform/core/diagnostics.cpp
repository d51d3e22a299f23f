/*
 * Keeps the latest outgoing calls and sounds in two queues and turns them into JSON on request.
 * call passes the values in its arguments through sanitize and excerpt before it stores them, and
 * both recorders then drop the oldest entries over the limit. With recording off they return at
 * once, and what was stored stays until clear.
 */
#include "platform/core/diagnostics.h"

namespace engine {

namespace {
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// Length of the well-formed UTF-8 character at s[i], or 0.
size_t charLength(std::string_view s, size_t i) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The high bits of the first byte give the length; a continuation byte (10xxxxxx) cannot begin
    // a character and gives 0.
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || i + n > s.size()) return 0;
    uint32_t cp = n == 1 ? c : n == 2 ? c & 0x1F : n == 3 ? c & 0x0F : c & 0x07;
    for (size_t k = 1; k < n; ++k) {
        const auto d = static_cast<unsigned char>(s[i + k]);
        if ((d >> 6) != 0x2) return 0;
        // Each further byte adds six bits: C3 A9 gives 3 << 6 | 0x29 = 0xE9.
        cp = cp << 6 | (d & 0x3F);
    }
    // Overlong forms, surrogates and code points past U+10FFFF are not characters.
    static constexpr uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    // C0 80 would decode to 0, below the least value 0x80 for two bytes, and is refused.
    if (cp < kLeast[n] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return 0;
    return n;
}

void sanitize(nlohmann::json& j) {
    if (j.is_string()) {
        j = Diagnostics::excerpt(j.get_ref<const std::string&>());
    } else if (j.is_structured()) {
        for (auto& v : j)
            sanitize(v);
    }
}

template <class T>
void keepLatest(std::deque<T>& list, size_t max) {
    while (list.size() > max)
        list.pop_front();
}
}  // namespace

std::string Diagnostics::excerpt(std::string_view text) {
    std::string out;
    out.reserve(std::min(text.size(), kMaxText));
    size_t i = 0;
    while (i < text.size()) {
        size_t n = charLength(text, i);
        std::string_view piece = n ? text.substr(i, n) : kReplacement;
        // Measured on the output, because a bad byte grows to three.
        if (out.size() + piece.size() > kMaxText) break;
        out += piece;
        // After a bad byte only that byte is skipped, so a good character right behind it is still
        // found.
        i += n ? n : 1;
    }
    // The note counts input bytes and comes on top of kMaxText: 5000 ASCII bytes give 4096 of them
    // and " [904 more bytes]".
    if (i < text.size()) out += " [" + std::to_string(text.size() - i) + " more bytes]";
    return out;
}

void Diagnostics::call(int64_t frame, std::string_view to, std::string_view op,
                       nlohmann::json args) {
    if (!recording_) return;
    // A single value becomes a list of one, which keeps args an array as CallRecord expects.
    if (!args.is_array()) args = nlohmann::json::array({std::move(args)});
    sanitize(args);
    calls_.push_back({frame, std::string(to), std::string(op), std::move(args)});
    keepLatest(calls_, kMaxCalls);
}

void Diagnostics::sound(int64_t frame, std::string_view clip, float volume) {
    if (!recording_) return;
    sounds_.push_back({frame, std::string(clip), volume});
    keepLatest(sounds_, kMaxSounds);
}

nlohmann::json Diagnostics::toJson(const CallRecord& c) {
    return {{"frame", c.frame}, {"to", c.to}, {"op", c.op}, {"args", c.args}};
}

nlohmann::json Diagnostics::toJson(const SoundRecord& s) {
    return {{"frame", s.frame}, {"clip", s.clip}, {"volume", s.volume}};
}

nlohmann::json Diagnostics::calls() const {
    // Starting from an array gives [] and not null when there is nothing to show.
    nlohmann::json a = nlohmann::json::array();
    for (auto& c : calls_)
        a.push_back(toJson(c));
    return a;
}

nlohmann::json Diagnostics::sounds() const {
    nlohmann::json a = nlohmann::json::array();
    for (auto& s : sounds_)
        a.push_back(toJson(s));
    return a;
}

void Diagnostics::clear() {
    calls_.clear();
    sounds_.clear();
}

}  // namespace engine
