// The uid stand-in is HMAC-SHA-256 as every other implementation computes it (RFC 4231 cases 2
// and 6, the latter with a key longer than a block), cut to 32 hex characters.
#include <gtest/gtest.h>

#include "uid_hash.h"

namespace {

TEST(UidHash, IsHmacSha256CutTo32HexCharacters) {
    struct Case {
        std::string key, data, hex;
    };
    const Case cases[] = {
        {"Jefe", "what do ya want for nothing?", "5bdcc146bf60754e6a042426089575c7"},
        {std::string(131, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
         "60e431591ee0b67f0d8a26aacbf5b77f"},
    };
    for (const Case& c : cases) {
        server::UidHasher hash(c.key);
        EXPECT_EQ(hash(c.data), c.hex);
        EXPECT_EQ(hash(c.data), c.hex) << "a second hash starts from the same state";
        EXPECT_EQ(hash.short_(c.data), c.hex.substr(0, 8));
    }
    EXPECT_NE(server::UidHasher("a")("dev"), server::UidHasher("b")("dev"));
}

}  // namespace
