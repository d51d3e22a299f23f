#include "uid_hash.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <stdexcept>
#include <vector>

namespace server {
namespace {

constexpr size_t kShownHexChars = 32;

std::string hex(const unsigned char* data, size_t n) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(n * 2);
    for (size_t i = 0; i < n; ++i) {
        out += kDigits[data[i] >> 4];
        out += kDigits[data[i] & 15];
    }
    return out;
}

}  // namespace

std::string UidHasher::operator()(std::string_view uid) const {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!HMAC(EVP_sha256(), secret_.data(), int(secret_.size()),
              reinterpret_cast<const unsigned char*>(uid.data()), uid.size(), digest, &length))
        throw std::runtime_error("HMAC-SHA-256 failed");
    return hex(digest, length).substr(0, kShownHexChars);
}

std::string randomHex(size_t bytes) {
    std::vector<unsigned char> buf(bytes);
    if (RAND_bytes(buf.data(), int(buf.size())) != 1)
        throw std::runtime_error("the system's random generator failed");
    return hex(buf.data(), buf.size());
}

}  // namespace server
