/*
 * Converts bytes to Base64 text and back, three bytes to four characters by way of a 24-bit
 * number. Both directions rest on one alphabet, from which the reverse table is built at compile
 * time, so they cannot disagree.
 */
#include "platform/settings/base64.h"

#include <array>

namespace engine::base64 {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<int8_t, 256> makeReverse() {
    std::array<int8_t, 256> r{};
    // -1 marks what is not in the alphabet. That includes '=', so padding anywhere but at the end
    // fails in decode.
    r.fill(-1);
    for (int i = 0; i < 64; ++i)
        r[uint8_t(kAlphabet[i])] = int8_t(i);
    return r;
}
constexpr auto kReverse = makeReverse();

}  // namespace

std::string encode(const std::vector<uint8_t>& bytes) {
    std::string out;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        uint32_t n = uint32_t(bytes[i]) << 16 | uint32_t(bytes[i + 1]) << 8 | bytes[i + 2];
        for (int shift = 18; shift >= 0; shift -= 6)
            out += kAlphabet[(n >> shift) & 63];
    }
    size_t rest = bytes.size() - i;
    if (rest > 0) {
        // One or two bytes are left, with zero bits filling the gap. The single byte 77 gives the
        // indexes 19 and 16, so "TQ==".
        uint32_t n = uint32_t(bytes[i]) << 16 | (rest == 2 ? uint32_t(bytes[i + 1]) << 8 : 0);
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += rest == 2 ? kAlphabet[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::optional<std::vector<uint8_t>> decode(std::string_view text, std::string* why) {
    auto fail = [&](std::string msg) -> std::optional<std::vector<uint8_t>> {
        if (why) *why = std::move(msg);
        return std::nullopt;
    };
    if (text.size() % 4 != 0)
        return fail("length " + std::to_string(text.size()) + " is not a multiple of 4");
    size_t pad = 0;
    // The length is a multiple of 4 here, so a text that is not empty has a character before the
    // last.
    if (!text.empty() && text.back() == '=') pad = text[text.size() - 2] == '=' ? 2 : 1;
    std::vector<uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    uint32_t n = 0;
    for (size_t i = 0; i < text.size() - pad; ++i) {
        int v = kReverse[uint8_t(text[i])];
        if (v < 0) {
            char c = text[i];
            std::string shown = c > ' ' && c < 127 ? std::string("'") + c + "'"
                                                   : "byte " + std::to_string(uint8_t(c));
            return fail(shown + " at offset " + std::to_string(i) + " is not Base64");
        }
        n = n << 6 | uint32_t(v);
        if (i % 4 == 3) {
            out.push_back(uint8_t(n >> 16));
            out.push_back(uint8_t(n >> 8));
            out.push_back(uint8_t(n));
            n = 0;
        }
    }
    // A short last group leaves filler bits below the data. Two characters hold 12 bits, of which
    // 4 are dropped: "TQ==" gives 19 * 64 + 16 = 1232, and 1232 >> 4 is 77. Three characters hold
    // 18 bits, of which 2 are dropped.
    if (pad == 2) out.push_back(uint8_t(n >> 4));
    if (pad == 1) {
        out.push_back(uint8_t(n >> 10));
        out.push_back(uint8_t(n >> 2));
    }
    return out;
}

}  // namespace engine::base64
