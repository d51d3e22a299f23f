#include "platform/net/web_address.h"

namespace engine {

std::optional<std::string> webAddressProblem(std::string_view url) {
    std::string_view rest;
    if (url.rfind("https://", 0) == 0)
        rest = url.substr(8);
    else if (url.rfind("http://", 0) == 0)
        rest = url.substr(7);
    else
        return "only http and https addresses are opened";
    if (rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#')
        return "the address has no host";
    // Where char is signed, bytes from 0x80 up would compare as negative and be refused without
    // the cast.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f)
            return "the address holds a space or a control character";
    return std::nullopt;
}

}  // namespace engine
