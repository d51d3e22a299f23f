/*
 * Checks the Base64 coder in both directions against known pairs and all byte values, then checks
 * that decoding refuses bad text and names the spot.
 */
#include "platform/settings/base64.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

std::vector<uint8_t> bytesOf(std::string_view s) {
    return {s.begin(), s.end()};
}

// The test vectors of RFC 4648, which cover every padding case.
TEST(Base64, StandardVectors) {
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (auto [plain, coded] : vectors) {
        EXPECT_EQ(base64::encode(bytesOf(plain)), coded) << plain;
        EXPECT_EQ(base64::decode(coded), bytesOf(plain)) << coded;
    }
    // Every byte value, and both characters beyond the letters and digits.
    std::vector<uint8_t> all(256);
    // The counter is an int because a uint8_t would wrap from 255 to 0 and never end the loop.
    for (int i = 0; i < 256; ++i)
        all[size_t(i)] = uint8_t(i);
    auto text = base64::encode(all);
    EXPECT_NE(text.find('+'), std::string::npos);
    EXPECT_NE(text.find('/'), std::string::npos);
    EXPECT_EQ(base64::decode(text), all);
}

// A length that isn't a multiple of 4 is reported as such; otherwise the message gives the
// offending character and its offset from 0. Padding counts as wrong before the end, and a space
// or control character is named by its byte value.
TEST(Base64, RejectsBadTextSayingWhere) {
    const std::pair<const char*, const char*> bad[] = {
        {"Zm9", "length 3"},
        {"Zm9v\n", "length 5"},
        {"Zm-v", "'-' at offset 2"},
        {"Z=9v", "'=' at offset 1"},
        {"====", "'=' at offset 0"},
        {"Zm 8", "byte 32 at offset 2"},
        {"Zg\x01=", "byte 1 at offset 2"},
    };
    for (auto [text, where] : bad) {
        std::string why;
        EXPECT_FALSE(base64::decode(text, &why)) << text;
        EXPECT_NE(why.find(where), std::string::npos) << text << ": " << why;
    }
}

}  // namespace
}  // namespace engine
