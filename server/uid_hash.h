#pragma once
// What other players see of a device identifier: HMAC-SHA-256 under the server's secret, as 32
// hex characters. Stable for a device (its rows can be told apart) but not reversible, so no
// player can read another's identifier. The log shows only the first 8 characters.
//
// A board answer hashes thousands of uids, so the key's inner and outer pads are absorbed once
// and each hash starts from copies of those two states.

#include <memory>
#include <string>
#include <string_view>

struct evp_md_ctx_st;

namespace server {

class UidHasher {
  public:
    explicit UidHasher(std::string_view secret);
    ~UidHasher();
    UidHasher(UidHasher&&) noexcept;
    UidHasher& operator=(UidHasher&&) noexcept;

    std::string operator()(std::string_view uid) const;
    // For the access log.
    std::string short_(std::string_view uid) const { return (*this)(uid).substr(0, 8); }

  private:
    struct Free {
        void operator()(evp_md_ctx_st* c) const;
    };
    std::unique_ptr<evp_md_ctx_st, Free> inner_, outer_;
};

// Random bytes as hex, from the operating system's generator.
std::string randomHex(size_t bytes);

}  // namespace server
