/*
 * Hashes a uid with a keyed SHA-256 in two passes, using OpenSSL contexts. The constructor fits
 * the secret into one block and prepares a context for each pass. operator() copies them into a
 * context of its own thread, so the prepared ones stay unchanged for the next uid.
 */
#include "uid_hash.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstring>
#include <stdexcept>
#include <vector>

namespace server {
namespace {

constexpr size_t kShownHexChars = 32;
constexpr size_t kBlock = 64;  // SHA-256's block size

std::string hex(const unsigned char* data, size_t n) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(n * 2);
    // The high half of a byte comes first: 0x3f gives '3', then 'f'.
    for (size_t i = 0; i < n; ++i) {
        out += kDigits[data[i] >> 4];
        out += kDigits[data[i] & 15];
    }
    return out;
}

void check(int ok) {
    if (ok != 1) throw std::runtime_error("SHA-256 failed");
}

// key must hold a full block of 64 bytes; the caller owns the context returned.
EVP_MD_CTX* padded(const unsigned char* key, unsigned char pad) {
    unsigned char block[kBlock];
    for (size_t i = 0; i < kBlock; ++i)
        block[i] = key[i] ^ pad;
    EVP_MD_CTX* c = EVP_MD_CTX_new();
    if (!c) throw std::bad_alloc();
    check(EVP_DigestInit_ex(c, EVP_sha256(), nullptr));
    check(EVP_DigestUpdate(c, block, kBlock));
    return c;
}

}  // namespace

void UidHasher::Free::operator()(evp_md_ctx_st* c) const {
    EVP_MD_CTX_free(c);
}

UidHasher::UidHasher(std::string_view secret) {
    unsigned char key[kBlock] = {};
    // A secret longer than 64 bytes is replaced by its digest: 100 bytes become 32, with 32 zeros
    // after them. A 10-byte secret is used as it is, followed by 54 zeros.
    if (secret.size() > kBlock) {
        unsigned int n = 0;
        check(EVP_Digest(secret.data(), secret.size(), key, &n, EVP_sha256(), nullptr));
    } else {
        std::memcpy(key, secret.data(), secret.size());
    }
    inner_.reset(padded(key, 0x36));
    outer_.reset(padded(key, 0x5c));
}

UidHasher::~UidHasher() = default;
UidHasher::UidHasher(UidHasher&&) noexcept = default;
UidHasher& UidHasher::operator=(UidHasher&&) noexcept = default;

std::string UidHasher::operator()(std::string_view uid) const {
    thread_local std::unique_ptr<EVP_MD_CTX, Free> work(EVP_MD_CTX_new());
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    check(EVP_MD_CTX_copy_ex(work.get(), inner_.get()));
    check(EVP_DigestUpdate(work.get(), uid.data(), uid.size()));
    check(EVP_DigestFinal_ex(work.get(), digest, &length));
    // The inner digest is already out of the context, so the same one can take the outer pass.
    check(EVP_MD_CTX_copy_ex(work.get(), outer_.get()));
    check(EVP_DigestUpdate(work.get(), digest, length));
    check(EVP_DigestFinal_ex(work.get(), digest, &length));
    // The 32 digest bytes make 64 characters, of which the first half is kept.
    return hex(digest, length).substr(0, kShownHexChars);
}

std::string randomHex(size_t bytes) {
    std::vector<unsigned char> buf(bytes);
    if (RAND_bytes(buf.data(), int(buf.size())) != 1)
        throw std::runtime_error("the system's random generator failed");
    return hex(buf.data(), buf.size());
}

}  // namespace server
