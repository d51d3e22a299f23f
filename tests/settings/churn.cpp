/*
 * Generates a repeatable stream of settings writes. applyFrame hashes seed, frame and key to
 * decide what happens to each key, so a replay gives the same store, and checkText recomputes a
 * stored text to see whether it is whole.
 */
#include "churn.h"

#include <cstdio>

#include "platform/settings/settings.h"

namespace churn {
namespace {

uint32_t fnv1a(std::string_view s) {
    uint32_t h = 2166136261u;
    for (unsigned char c : s)
        h = (h ^ c) * 16777619u;
    return h;
}

uint32_t mix(uint32_t seed, int frame, int key) {
    uint64_t x = (uint64_t(seed) << 32) ^ (uint64_t(uint32_t(frame)) * 0x9E3779B97F4A7C15ull) ^
                 (uint64_t(uint32_t(key)) * 0xC2B2AE3D27D4EB4Full);
    x ^= x >> 31;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 29;
    return uint32_t(x >> 16);
}

}  // namespace

std::string keyName(int k) {
    return "k" + std::to_string(k);
}

std::string textValue(const std::string& key, int frame) {
    std::string body = key + ":" + std::to_string(frame);
    char sum[16];
    std::snprintf(sum, sizeof sum, ":%08x", fnv1a(body));
    return body + sum;
}

std::string checkText(const std::string& key, std::string_view text) {
    auto last = text.rfind(':');
    if (last == std::string_view::npos || !text.starts_with(key + ":"))
        return "\"" + std::string(text) + "\" is not a value of " + key;
    // For "k7:12:" plus checksum this takes 5 - 2 - 1 = 2 characters, "12". For a bare "k7:" the
    // length wraps round, but the start is the end of the text, so the result is empty and is
    // refused.
    std::string_view frame = text.substr(key.size() + 1, last - key.size() - 1);
    if (frame.empty() || frame.find_first_not_of("0123456789") != std::string_view::npos)
        return "\"" + std::string(text) + "\" has no frame number";
    if (textValue(key, std::stoi(std::string(frame))) != text)
        return "\"" + std::string(text) + "\" fails its checksum";
    return "";
}

void applyFrame(engine::Settings& s, uint32_t seed, int frame) {
    // Frame 0 clears the store too.
    if (frame % kClearEvery == 0) s.deleteAll();
    for (int k = 0; k < kKeys; ++k) {
        uint32_t h = mix(seed, frame, k);
        // Of 32 outcomes one deletes, six set text, two set an int and 23 leave the key alone.
        switch (h % 32) {
            case 0:
                s.deleteKey(keyName(k));
                break;
            case 1:
            case 2:
            case 3:
            case 4:
            case 5:
            case 6:
                s.setString(keyName(k), textValue(keyName(k), frame));
                break;
            case 7:
            case 8:
                // Drops the five bits that chose the case.
                s.setInt(keyName(k), int(h) >> 5);
                break;
            default:
                break;
        }
    }
    s.setInt(kFrameKey, frame);
}

}  // namespace churn
