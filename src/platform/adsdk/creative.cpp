/*
 * Turns the server's answer to an ad request into a FillAnswer. parseFillAnswer checks the
 * envelope (size, JSON, "fill", "impression") and readCreative then checks the creative member by
 * member. The helpers report a problem as a text, with an empty one meaning success, and the first
 * problem found becomes the error of a Failed answer.
 */
#include "platform/adsdk/creative.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/net/web_address.h"

namespace engine::adsdk {
using json = nlohmann::json;

namespace {

FillAnswer failed(std::string why) {
    FillAnswer a;
    a.kind = FillAnswer::Kind::Failed;
    a.error = std::move(why);
    return a;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Code points of valid UTF-8 text without control characters; -1 otherwise.
long printableCharacters(std::string_view s) {
    long count = 0;
    for (size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        // The high bits of the lead byte give the sequence length; 0 marks a stray continuation
        // byte or an impossible lead.
        size_t len = c < 0x80           ? 1
                     : (c >> 5) == 0x6  ? 2
                     : (c >> 4) == 0xe  ? 3
                     : (c >> 3) == 0x1e ? 4
                                        : 0;
        // A sequence cut off by the end of the text fails here, before the loop below could read
        // past it.
        if (len == 0 || i + len > s.size()) return -1;
        for (size_t k = 1; k < len; ++k)
            if ((static_cast<unsigned char>(s[i + k]) >> 6) != 0x2) return -1;
        if (len == 1 && (c < 0x20 || c == 0x7f)) return -1;
        i += len;
        ++count;
    }
    return count;
}

bool impressionOk(const std::string& id) {
    if (id.empty() || id.size() > kMaxImpressionLength) return false;
    // The cast matters: isalnum is undefined for negative char values, which bytes above 0x7F can
    // be.
    for (char c : id)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_')) return false;
    return true;
}

// A text member of the creative: present, a string, printable, at most max characters.
std::string textMember(const json& creative, const char* key, size_t max, std::string& out) {
    auto it = creative.find(key);
    if (it == creative.end()) return std::string("creative has no \"") + key + "\"";
    if (!it->is_string()) return std::string("creative \"") + key + "\" is not a string";
    // out is written before the checks, so after a failure it may hold rejected text and must not
    // be used.
    out = it->get<std::string>();
    long n = printableCharacters(out);
    // This must come before the length check, where -1 cast to size_t would be reported as too
    // long.
    if (n < 0)
        return std::string("creative \"") + key + "\" is not UTF-8 text without control characters";
    if (size_t(n) > max)
        return std::string("creative \"") + key + "\" is longer than " + std::to_string(max) +
               " characters";
    return "";
}

std::string colorMember(const json& creative, const char* key, Color& out) {
    auto it = creative.find(key);
    if (it == creative.end()) return std::string("creative has no \"") + key + "\"";
    if (!it->is_string() || !parseHexColor(it->get<std::string>(), out))
        return std::string("creative \"") + key + "\" is not a colour like #1A2B3C";
    return "";
}

std::string readCreative(const json& c, AdFormat format, Creative& out) {
    if (!c.is_object()) return "\"creative\" is not an object";
    // Title and text are counted in characters, so 40 two-byte letters still fit a title though
    // they take 80 bytes.
    for (auto [key, max, field] : {std::tuple{"title", kMaxTitleCharacters, &out.title},
                                   std::tuple{"text", kMaxTextCharacters, &out.text}})
        if (auto why = textMember(c, key, max, *field); !why.empty()) return why;
    for (auto [key, field] :
         {std::pair{"background", &out.background}, std::pair{"foreground", &out.foreground},
          std::pair{"accent", &out.accent}})
        if (auto why = colorMember(c, key, *field); !why.empty()) return why;
    // The member is required even when there is no click-through; an empty string says so.
    auto click = c.find("click");
    if (click == c.end()) return "creative has no \"click\"";
    if (!click->is_string()) return "creative \"click\" is not a string";
    out.click = click->get<std::string>();
    if (!out.click.empty())
        if (auto why = clickProblem(out.click); !why.empty()) return "creative \"click\": " + why;
    // Only a rewarded video runs for a time; the other formats ignore the member.
    out.duration = Creative::kDefaultDuration;
    if (format == AdFormat::Rewarded && c.contains("duration")) {
        // Indexing a const json object by a missing key is undefined, so the contains() check has
        // to come first.
        const json& d = c["duration"];
        // The type is tested first because get<double>() throws on a non-number. Both limits are
        // allowed: 1 and 120 pass, 0.5 fails.
        if (!d.is_number() || !std::isfinite(d.get<double>()) || d.get<double>() < kMinDuration ||
            d.get<double>() > kMaxDuration)
            return "creative \"duration\" is not a number of seconds from 1 to 120";
        out.duration = d.get<double>();
    }
    return "";
}

}  // namespace

// out is written only on success. "#1A2B3C" gives 26, 43 and 60, each divided by 255, with alpha
// 1; digits may be in either case.
bool parseHexColor(std::string_view t, Color& out) {
    if (t.size() != 7 || t[0] != '#') return false;
    int v[6];
    for (int i = 0; i < 6; ++i)
        if ((v[i] = hexDigit(t[size_t(i) + 1])) < 0) return false;
    out = {float(v[0] * 16 + v[1]) / 255.0f, float(v[2] * 16 + v[3]) / 255.0f,
           float(v[4] * 16 + v[5]) / 255.0f, 1};
    return true;
}

std::string clickProblem(std::string_view url) {
    return webAddressProblem(url).value_or("");
}

FillAnswer parseFillAnswer(std::string_view body, AdFormat format) {
    // The size is checked before parsing, so an oversized body costs no parsing work.
    if (body.size() > kMaxAnswerBytes) return failed("the answer is larger than 64 KiB");
    // With exceptions turned off, malformed text comes back as a discarded value.
    json j = json::parse(body, nullptr, false);
    if (j.is_discarded()) return failed("the answer is not JSON");
    if (!j.is_object()) return failed("the answer is not a JSON object");
    auto fill = j.find("fill");
    if (fill == j.end() || !fill->is_boolean())
        return failed("the answer has no true or false \"fill\"");
    FillAnswer a;
    // Without a fill the other members are not looked at, so a bad "impression" cannot fail this
    // answer.
    if (!fill->get<bool>()) {
        a.kind = FillAnswer::Kind::NoFill;
        return a;
    }
    auto imp = j.find("impression");
    if (imp == j.end() || !imp->is_string() || !impressionOk(imp->get<std::string>()))
        return failed("the answer's \"impression\" is not 1 to 64 letters, digits, - or _");
    a.fill.impression = imp->get<std::string>();
    auto c = j.find("creative");
    if (c == j.end()) return failed("the answer has no \"creative\"");
    // failed() builds a new answer, so the partly filled creative in a is dropped with it.
    if (auto why = readCreative(*c, format, a.fill.creative); !why.empty()) return failed(why);
    // The kind stays at its default, Failed, until every member has been read.
    a.kind = FillAnswer::Kind::Fill;
    return a;
}

}  // namespace engine::adsdk
