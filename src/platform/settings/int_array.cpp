/*
 * Stores int arrays in the settings as Base64 text and reads them back. Writing builds the bytes
 * and passes the text to setString; reading finds the value and has parse check it step by step,
 * from its type to its length, before any element is built. A value that fails a check reads as
 * missing, with the reason logged.
 */
#include "platform/settings/int_array.h"

#include <cstdint>

#include "platform/core/log.h"
#include "platform/settings/base64.h"
#include "platform/settings/settings.h"

namespace engine {
namespace {

constexpr uint8_t kIntArrayType = 1;

std::optional<std::vector<int>> parse(const SettingValue& value, std::string* why) {
    const auto* text = std::get_if<std::string>(&value);
    if (!text) {
        *why = "it holds an int, not an array text";
        return std::nullopt;
    }
    std::string base64Error;
    auto bytes = base64::decode(*text, &base64Error);
    if (!bytes) {
        *why = "the text is not valid Base64: " + base64Error;
        return std::nullopt;
    }
    // The empty case is tested first, since the type byte can only be read when there is one.
    if (bytes->empty() || (*bytes)[0] != kIntArrayType) {
        *why = bytes->empty()
                   ? "the data is empty"
                   : "type byte " + std::to_string((*bytes)[0]) + " is not 1 (int array)";
        return std::nullopt;
    }
    // 9 bytes are two elements. The type byte alone is valid too and gives an empty array.
    if ((bytes->size() - 1) % 4 != 0) {
        *why = std::to_string(bytes->size()) + " bytes is not 1 + 4 per element";
        return std::nullopt;
    }
    std::vector<int> out;
    out.reserve((bytes->size() - 1) / 4);
    for (size_t i = 1; i < bytes->size(); i += 4) {
        const uint8_t* b = bytes->data() + i;
        // Built by shifts, so the result does not depend on the machine's byte order. The casts
        // keep the top byte's shift out of signed arithmetic.
        uint32_t u =
            uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
        out.push_back(int(int32_t(u)));
    }
    return out;
}

}  // namespace

void setIntArray(Settings& settings, std::string_view key, const std::vector<int>& values) {
    std::vector<uint8_t> bytes;
    bytes.reserve(1 + 4 * values.size());
    bytes.push_back(kIntArrayType);
    // {1, -2} becomes 1, then 1 0 0 0, then 254 255 255 255: 9 bytes, or 12 characters of text.
    for (int v : values) {
        auto u = uint32_t(v);
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(uint8_t(u >> shift));
    }
    settings.setString(key, base64::encode(bytes));
}

std::optional<std::vector<int>> getIntArray(const Settings& settings, std::string_view key) {
    const SettingValue* value = settings.find(key);
    // A missing key is normal and is not logged.
    if (!value) return std::nullopt;
    std::string why;
    auto result = parse(*value, &why);
    // The result is tested first, so that a good value does not use up the key's one report.
    if (!result && settings.firstReport(key))
        log::warn("settings: stored key \"", key, "\" is not an int array (", why,
                  "); it reads as missing");
    return result;
}

}  // namespace engine
