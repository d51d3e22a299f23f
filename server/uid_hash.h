#pragma once
// What other players see of a device identifier: HMAC-SHA-256 under the server's secret, as 32
// hex characters. Stable for a device (its rows can be told apart) but not reversible, so no
// player can read another's identifier. The log shows only the first 8 characters.

#include <string>
#include <string_view>

namespace server {

class UidHasher {
  public:
    explicit UidHasher(std::string secret) : secret_(std::move(secret)) {}
    std::string operator()(std::string_view uid) const;
    // For the access log.
    std::string short_(std::string_view uid) const { return (*this)(uid).substr(0, 8); }

  private:
    std::string secret_;
};

// 32 random bytes as hex, from the operating system's generator.
std::string randomHex(size_t bytes);

}  // namespace server
