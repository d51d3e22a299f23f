/*
 * Turns the address into 16 bytes, so IPv4 and IPv6 share one comparison, then scans all ranges
 * for the longest matching prefix.
 */
#include "country.h"

#include <arpa/inet.h>

namespace server {

Country countryOf(const std::string& address, const std::vector<CountryRange>& ranges) {
    if (ranges.empty()) return {};
    std::array<uint8_t, 16> a{};
    if (inet_pton(AF_INET, address.c_str(), a.data() + 12) == 1) {
        // IPv4 becomes ::ffff:a.b.c.d, so an IPv4 range matches only if its network has that form
        // and its prefixBits counts the 96 leading bits.
        a[10] = a[11] = 0xFF;
    } else if (inet_pton(AF_INET6, address.c_str(), a.data()) != 1) {
        return {};
    }
    const CountryRange* best = nullptr;
    for (const CountryRange& r : ranges) {
        int bits = r.prefixBits;
        bool match = true;
        for (int i = 0; i < 16 && bits > 0 && match; ++i, bits -= 8) {
            // With 12 bits, the first byte is compared under 0xFF and the second under 0xF0.
            uint8_t mask = bits >= 8 ? 0xFF : uint8_t(0xFF << (8 - bits));
            match = (a[i] & mask) == (r.network[i] & mask);
        }
        // Of two equally long matches the earlier one stays.
        if (match && (!best || r.prefixBits > best->prefixBits)) best = &r;
    }
    return best ? Country{best->country, best->shortForm} : Country{};
}

}  // namespace server
