/*
 * Turns the JSON config text into a Config, or throws std::runtime_error at the first fault it
 * meets. readConfig() loads the file and parseConfig() goes through it section by section, handing
 * creatives to readCreative() and address ranges to readCountry(). One Reader does the type and
 * range checks and puts the file name and key path into its messages. The Config starts out with
 * its defaults, so an optional key that is left out keeps its default value.
 */
#include "config.h"

#include <arpa/inet.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <stdexcept>

#include "protocol/utf8.h"

namespace server {
namespace {

using nlohmann::json;

constexpr size_t kMaxTitle = 40, kMaxText = 120;
constexpr int kMinDuration = 1, kMaxDuration = 120;

// Walks the file's keys, so every message names where it is wrong.
class Reader {
  public:
    explicit Reader(std::string where) : where_(std::move(where)) {}

    // Does not return, so callers can use a value right after its check without an else branch. A
    // message reads like "server.json: limits.window_days: must be a whole number in 1 ... 3660".
    [[noreturn]] void fail(const std::string& key, const std::string& what) const {
        throw std::runtime_error(where_ + ": " + key + ": " + what);
    }

    // The type comes first because callers go on to look up keys in the object. An unknown key is
    // an error, so a misspelt optional key is reported instead of quietly leaving the default in
    // place. An empty key stands for the whole document.
    void onlyKeys(const json& object, const std::string& key,
                  const std::set<std::string>& allowed) const {
        if (!object.is_object()) fail(key.empty() ? "the file" : key, "must be an object");
        for (auto& [k, v] : object.items())
            if (!allowed.count(k)) fail(join(key, k), "is not a known key");
    }

    static std::string join(const std::string& a, const std::string& b) {
        return a.empty() ? b : a + "." + b;
    }

    std::string text(const json& v, const std::string& key) const {
        if (!v.is_string()) fail(key, "must be a text");
        return v.get<std::string>();
    }
    bool flag(const json& v, const std::string& key) const {
        if (!v.is_boolean()) fail(key, "must be true or false");
        return v.get<bool>();
    }
    // Both bounds are allowed values. A number written as 5.0 is a float to the parser and is
    // refused. An unsigned value too big for int64_t turns negative in get() and fails the lower
    // bound, which holds as long as min is not negative.
    int64_t integer(const json& v, const std::string& key, int64_t min, int64_t max) const {
        if (!v.is_number_integer() || v.get<int64_t>() < min || v.get<int64_t>() > max)
            fail(key, "must be a whole number in " + std::to_string(min) + " ... " +
                          std::to_string(max));
        return v.get<int64_t>();
    }
    // is_number() covers integers as well as floats, so a plain 0 or 1 passes.
    double fraction(const json& v, const std::string& key) const {
        if (!v.is_number() || v.get<double>() < 0 || v.get<double>() > 1)
            fail(key, "must be a number in 0 ... 1");
        return v.get<double>();
    }

  private:
    std::string where_;
};

bool colour(const std::string& s) {
    if (s.size() != 7 || s[0] != '#') return false;
    // The cast is needed because isxdigit() is undefined for negative values, which bytes above
    // 0x7F become where char is signed.
    for (size_t i = 1; i < 7; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
    return true;
}

bool clickAddress(const std::string& s) {
    if (s.empty()) return true;
    for (const char* scheme : {"http://", "https://"})
        if (s.starts_with(scheme) && s.size() > std::string(scheme).size()) {
            // Refuses spaces, control bytes and DEL anywhere in the address; bytes from 0x80 up
            // pass.
            for (unsigned char c : s)
                if (c <= 0x20 || c == 0x7F) return false;
            return true;
        }
    return false;
}

Creative readCreative(const Reader& r, const json& v, const std::string& key) {
    r.onlyKeys(v, key,
               {"title", "text", "background", "foreground", "accent", "duration", "click"});
    Creative c;
    // The limit counts characters, not bytes. Validity is tested first, so the length is only
    // taken of well-formed UTF-8.
    auto boundedText = [&](const char* name, size_t max) {
        std::string k = Reader::join(key, name);
        if (!v.contains(name)) r.fail(k, "is missing");
        std::string s = r.text(v[name], k);
        if (!protocol::validUtf8(s) || protocol::utf8Length(s) > max)
            r.fail(k, "must be UTF-8 text of at most " + std::to_string(max) + " characters");
        return s;
    };
    c.title = boundedText("title", kMaxTitle);
    c.text = boundedText("text", kMaxText);
    // All three colours are required; the pointers to the fields let one loop check and store
    // them.
    for (auto [name, field] :
         {std::pair{"background", &c.background}, std::pair{"foreground", &c.foreground},
          std::pair{"accent", &c.accent}}) {
        std::string k = Reader::join(key, name);
        if (!v.contains(name)) r.fail(k, "is missing");
        *field = r.text(v[name], k);
        if (!colour(*field)) r.fail(k, "must be a colour \"#RRGGBB\"");
    }
    // Left out, the duration stays at the 15 set in Creative.
    if (v.contains("duration"))
        c.duration = int(
            r.integer(v["duration"], Reader::join(key, "duration"), kMinDuration, kMaxDuration));
    if (v.contains("click")) {
        c.click = r.text(v["click"], Reader::join(key, "click"));
        if (!clickAddress(c.click))
            r.fail(Reader::join(key, "click"), "must be an http(s) address or empty");
    }
    return c;
}

CountryRange readCountry(const Reader& r, const json& v, const std::string& key) {
    r.onlyKeys(v, key, {"network", "country", "short"});
    CountryRange c;
    // A missing key comes out of value() as null, which text() refuses, so network, country and
    // short are all required.
    std::string net = r.text(v.value("network", json()), Reader::join(key, "network"));
    size_t slash = net.find('/');
    std::string address = net.substr(0, slash);
    int bits = -1;
    // The four IPv4 bytes go to positions 12 to 15. With 0xFF at 10 and 11 and zeros before them,
    // both address families share one 16-byte form.
    bool v4 = inet_pton(AF_INET, address.c_str(), c.network.data() + 12) == 1;
    if (v4) {
        c.network[10] = c.network[11] = 0xFF;
    } else if (inet_pton(AF_INET6, address.c_str(), c.network.data()) != 1) {
        r.fail(Reader::join(key, "network"), "must be an address range such as 10.0.0.0/8");
    }
    int maxBits = v4 ? 32 : 128;
    if (slash == std::string::npos) {
        bits = maxBits;
    } else {
        // stoi() stops at the first character it cannot use: "8x" gives 8 with used at 1 of 2
        // characters and is refused. An empty or overflowing number throws, and ends as -1 too.
        try {
            size_t used = 0;
            bits = std::stoi(net.substr(slash + 1), &used);
            if (used != net.size() - slash - 1) bits = -1;
        } catch (const std::exception&) {
            bits = -1;
        }
    }
    if (bits < 0 || bits > maxBits)
        r.fail(Reader::join(key, "network"), "has no valid prefix length");
    c.prefixBits = v4 ? bits + 96 : bits;
    c.country = r.text(v.value("country", json()), Reader::join(key, "country"));
    c.shortForm = r.text(v.value("short", json()), Reader::join(key, "short"));
    for (const std::string* s : {&c.country, &c.shortForm})
        if (s->find_first_of("#,") != std::string::npos || !protocol::validUtf8(*s))
            r.fail(Reader::join(key, "country"), "must be UTF-8 text without \"#\" or \",\"");
    return c;
}

}  // namespace

// The index found becomes the enum value, so kAdFormatNames must keep the order of AdFormat.
std::optional<AdFormat> adFormatNamed(std::string_view name) {
    for (size_t i = 0; i < kAdFormatNames.size(); ++i)
        if (name == kAdFormatNames[i]) return AdFormat(i);
    return std::nullopt;
}

bool Config::knowsGame(const std::string& id) const {
    for (const std::string& g : games)
        if (g == id) return true;
    return false;
}

// With withType the "~" and its number are required, but the id list itself may be empty: ""
// passes without a type and "~1" with one.
bool validPriorityList(std::string_view text, bool withType) {
    // One to six digits. As an empty piece fails, "3##5" and "3#" are both refused.
    auto digits = [](std::string_view s) {
        if (s.empty() || s.size() > 6) return false;
        for (char c : s)
            if (c < '0' || c > '9') return false;
        return true;
    };
    if (withType) {
        size_t tilde = text.find('~');
        if (tilde == std::string_view::npos || !digits(text.substr(tilde + 1))) return false;
        text = text.substr(0, tilde);
    }
    if (text.empty()) return true;
    for (size_t start = 0;;) {
        size_t hash = text.find('#', start);
        // For the last piece hash is npos and substr() cuts the length to what is left. "3#5" is
        // checked as "3" from 0, then "5" from 2.
        if (!digits(text.substr(start, hash - start))) return false;
        if (hash == std::string_view::npos) return true;
        start = hash + 1;
    }
}

Config parseConfig(const std::string& source, const std::string& where) {
    Reader r(where);
    json doc;
    try {
        // Syntax errors are turned into std::runtime_error, so callers have one exception type to
        // handle for a bad file.
        doc = json::parse(source);
    } catch (const json::parse_error& e) {
        throw std::runtime_error(where + ": not JSON: " + e.what());
    }
    r.onlyKeys(doc, "",
               {"games", "apps", "native_banner_blank", "native_blank_marker", "uid_hash_secret",
                "trust_forwarded_for", "limits", "countries", "ad_networks", "house_ads"});
    Config c;
    if (doc.contains("games")) {
        if (!doc["games"].is_array()) r.fail("games", "must be a list of game ids");
        // The listed games replace the default instead of joining it, so an empty list leaves no
        // game known.
        c.games.clear();
        for (size_t i = 0; i < doc["games"].size(); ++i)
            c.games.push_back(r.text(doc["games"][i], "games[" + std::to_string(i) + "]"));
    }
    if (doc.contains("apps")) {
        if (!doc["apps"].is_object()) r.fail("apps", "must be an object of app ids");
        // As with the games, a given object drops the default app, even when it is empty.
        c.apps.clear();
    }
    // A named object, because items() refers to it for the whole loop and a temporary could be
    // gone by then.
    const json noApps = json::object();
    for (auto& [id, lists] : (doc.contains("apps") ? doc["apps"] : noApps).items()) {
        std::string key = "apps." + id;
        r.onlyKeys(lists, key, {"banner", "inter", "reward"});
        AppLists a;
        // Each app must give all three lists, though a list may be "". Only inter carries the "~"
        // and type.
        for (auto [name, field, typed] :
             {std::tuple{"banner", &a.banner, false}, std::tuple{"inter", &a.inter, true},
              std::tuple{"reward", &a.reward, false}}) {
            std::string k = Reader::join(key, name);
            if (!lists.contains(name)) r.fail(k, "is missing");
            *field = r.text(lists[name], k);
            if (!validPriorityList(*field, typed))
                r.fail(k, typed ? "must be ids joined by \"#\", then \"~\" and the type, e.g. "
                                  "\"3#1#5~1\""
                                : "must be ids joined by \"#\", e.g. \"3#5\"");
        }
        c.apps[id] = a;
    }
    if (doc.contains("native_banner_blank"))
        c.nativeBannerBlank = r.flag(doc["native_banner_blank"], "native_banner_blank");
    if (doc.contains("native_blank_marker"))
        c.nativeBlankMarker = r.text(doc["native_blank_marker"], "native_blank_marker");
    // Stands outside the condition above, so the default marker has to pass this check as well.
    if (c.nativeBlankMarker.empty() || c.nativeBlankMarker == "ok")
        r.fail("native_blank_marker", "must be a text other than \"\" and \"ok\"");
    if (doc.contains("uid_hash_secret"))
        c.uidHashSecret = r.text(doc["uid_hash_secret"], "uid_hash_secret");
    if (doc.contains("trust_forwarded_for"))
        c.trustForwardedFor = r.flag(doc["trust_forwarded_for"], "trust_forwarded_for");
    // Each limit is optional and checked on its own. The upper bounds also keep the casts to int
    // from changing a value.
    if (doc.contains("limits")) {
        const json& l = doc["limits"];
        r.onlyKeys(l, "limits",
                   {"max_records", "submissions_per_minute", "window_days", "max_body_bytes",
                    "board_cache_ms"});
        if (l.contains("max_records"))
            c.maxRecords = r.integer(l["max_records"], "limits.max_records", 1, 1'000'000);
        if (l.contains("submissions_per_minute"))
            c.submissionsPerMinute = int(r.integer(l["submissions_per_minute"],
                                                   "limits.submissions_per_minute", 1, 1'000'000));
        if (l.contains("window_days"))
            c.windowDays = int(r.integer(l["window_days"], "limits.window_days", 1, 3660));
        if (l.contains("board_cache_ms"))
            c.boardCacheMs = r.integer(l["board_cache_ms"], "limits.board_cache_ms", 0, 60'000);
        // From 256 bytes to 1 MiB (1 << 20 = 1,048,576).
        if (l.contains("max_body_bytes"))
            c.maxBodyBytes =
                size_t(r.integer(l["max_body_bytes"], "limits.max_body_bytes", 256, 1 << 20));
    }
    if (doc.contains("countries")) {
        if (!doc["countries"].is_array()) r.fail("countries", "must be a list");
        for (size_t i = 0; i < doc["countries"].size(); ++i)
            c.countries.push_back(
                readCountry(r, doc["countries"][i], "countries[" + std::to_string(i) + "]"));
    }
    if (doc.contains("ad_networks")) {
        r.onlyKeys(doc["ad_networks"], "ad_networks", {"1", "3"});
        for (auto& [network, formats] : doc["ad_networks"].items()) {
            std::string key = "ad_networks." + network;
            r.onlyKeys(formats, key, {"banner", "interstitial", "rewarded"});
            for (auto& [format, setting] : formats.items()) {
                std::string k = key + "." + format;
                r.onlyKeys(setting, k, {"fill_rate"});
                // onlyKeys() has let through just the three format names, so adFormatNamed() finds
                // a value to dereference here. A name added to that set must also be in
                // kAdFormatNames. Without a fill_rate the format keeps its default of 1.
                if (setting.contains("fill_rate"))
                    c.fillRates[network][size_t(*adFormatNamed(format))] =
                        r.fraction(setting["fill_rate"], k + ".fill_rate");
            }
        }
    }
    if (doc.contains("house_ads")) {
        const json& h = doc["house_ads"];
        r.onlyKeys(h, "house_ads", {"pick", "banner", "interstitial", "rewarded"});
        if (h.contains("pick")) {
            std::string pick = r.text(h["pick"], "house_ads.pick");
            if (pick != "round-robin" && pick != "random")
                r.fail("house_ads.pick", "must be \"round-robin\" or \"random\"");
            c.randomPick = pick == "random";
        }
        // f is both the index into the names and the AdFormat value that houseAds is indexed by.
        // Creatives keep the order of the file.
        for (size_t f = 0; f < kAdFormatNames.size(); ++f) {
            std::string key = std::string("house_ads.") + kAdFormatNames[f];
            if (!h.contains(kAdFormatNames[f])) continue;
            const json& list = h[kAdFormatNames[f]];
            if (!list.is_array()) r.fail(key, "must be a list of creatives");
            for (size_t i = 0; i < list.size(); ++i)
                c.houseAds[f].push_back(
                    readCreative(r, list[i], key + "[" + std::to_string(i) + "]"));
        }
    }
    return c;
}

Config readConfig(const std::filesystem::path& file) {
    // Binary mode passes the bytes on unchanged. An empty file opens without error and then fails
    // in parseConfig() as not JSON.
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error(file.string() + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return parseConfig(text.str(), file.string());
}

}  // namespace server
