/*
 * Holds settings as text in two maps, explicit values and defaults, and answers each lookup from
 * the values first. The file reader and the command-line reader write to the same values map, so a
 * key given twice keeps what was written last and the caller's order of calls decides. Both check
 * keys against the defaults, so those must be in place before. Numbers, endpoints and URL checks
 * are worked out from the stored text on each call.
 */
#include "platform/core/configuration.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>

#include "platform/core/log.h"

namespace engine {
namespace {
std::string trim(std::string_view s) {
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string_view::npos) return "";
    size_t b = s.find_last_not_of(" \t\r");
    return std::string(s.substr(a, b - a + 1));
}

// Levenshtein distance, for "did you mean" on a misspelt key.
size_t editDistance(std::string_view a, std::string_view b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    // After round i, row[j] is the distance from the first i characters of a to the first j of b;
    // diagonal keeps the old row[j - 1]. A swapped pair costs two: "prot" to "port" gives 2.
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = above;
        }
    }
    return row[b.size()];
}
}  // namespace

std::vector<std::string> Configuration::readFile(const std::filesystem::path& file) {
    std::vector<std::string> problems;
    std::ifstream in(file, std::ios::binary);
    if (!in) return problems;
    auto problem = [&](int n, const std::string& what) {
        problems.push_back(file.string() + ":" + std::to_string(n) + ": " + what);
        log::warn(problems.back());
    };
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        // Editors on some systems start a UTF-8 file with a byte-order mark.
        if (n == 1 && line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);
        if (line.find('\0') != std::string::npos) {
            problem(n, "a NUL byte; the line is skipped");
            continue;
        }
        std::string t = trim(line);
        if (t.empty() || t[0] == '#') continue;
        size_t eq = t.find('=');
        // The first "=" splits, so a value may hold more of them: "a = b=c" gives "a" and "b=c". A
        // line without one leaves the key empty and shares the message for an empty key.
        std::string key = eq == std::string::npos ? "" : trim(t.substr(0, eq));
        if (key.empty()) {
            problem(n, "expected \"key = value\", got \"" + t + "\"");
            continue;
        }
        if (std::string unknown = unknownKey(key); !unknown.empty()) problem(n, unknown);
        values_[key] = trim(t.substr(eq + 1));
    }
    return problems;
}

bool Configuration::setFromArgument(std::string_view kv) {
    size_t eq = kv.find('=');
    if (eq == std::string_view::npos || eq == 0) return false;
    std::string key = trim(kv.substr(0, eq));
    if (key.empty()) return false;
    if (std::string unknown = unknownKey(key); !unknown.empty()) log::warn("--set: ", unknown);
    // Kept as typed, spaces included, whereas readFile trims its values.
    values_[key] = std::string(kv.substr(eq + 1));
    return true;
}

std::string Configuration::unknownKey(const std::string& key) const {
    if (defaults_.count(key) || key.starts_with("url.")) return "";
    std::string best;
    size_t bestDistance = 3;  // a typo is at most two edits away
    // Only a strictly smaller distance replaces the best, so of two equally near keys the first in
    // map order is suggested.
    for (auto& [known, v] : defaults_)
        if (size_t d = editDistance(key, known); d < bestDistance) {
            bestDistance = d;
            best = known;
        }
    return "unknown setting '" + key + "'" +
           (best.empty() ? " (it is ignored)" : " (did you mean '" + best + "'?)");
}

bool Configuration::has(std::string_view key) const {
    return values_.count(key) || defaults_.count(key);
}

std::string Configuration::get(std::string_view key) const {
    // A value set to empty text still hides the default.
    if (auto it = values_.find(key); it != values_.end()) return it->second;
    if (auto it = defaults_.find(key); it != defaults_.end()) return it->second;
    return "";
}

double Configuration::getNumber(std::string_view key, double fallback) const {
    std::string v = get(key);
    if (v.empty()) return fallback;
    char* end = nullptr;
    double d = std::strtod(v.c_str(), &end);
    // strtod stops at the first character it cannot use, so "1.5s" or "5 " leaves end before the
    // end of the text and gives the fallback.
    if (!end || *end != '\0') {
        log::warn("setting ", std::string(key), " = \"", v, "\" is not a number; using ", fallback);
        return fallback;
    }
    return d;
}

std::map<std::string, std::string> Configuration::all() const {
    std::map<std::string, std::string> out(defaults_.begin(), defaults_.end());
    for (auto& [k, v] : values_)
        out[k] = v;
    return out;
}

std::string Configuration::endpoint(std::string_view name) const {
    std::string own = get("url." + std::string(name));
    if (!own.empty()) return own;
    std::string base = get("server");
    // A server "a/b" and the name "c" give "a/b/c", with or without a final slash; with no server
    // the name comes back alone.
    if (!base.empty() && base.back() != '/') base += '/';
    return base + std::string(name);
}

std::vector<std::string> Configuration::urlProblems() const {
    std::vector<std::string> out;
    for (auto& [key, value] : all()) {
        if (key != "server" && !key.starts_with("url.")) continue;
        std::string lower = value;
        for (char& c : lower)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        size_t rest = lower.starts_with("http://") ? 7 : lower.starts_with("https://") ? 8 : 0;
        // rest is where the host begins, 0 when there is no scheme. A value that ends there, or
        // goes on with a slash, has no host.
        if (rest == 0 || rest == lower.size() || lower[rest] == '/')
            out.push_back("setting " + key + " = \"" + value +
                          "\" is not an http or https URL with a host; requests to it will fail");
    }
    return out;
}

// A variable set to empty text counts as unset. The last resort is a relative path, so it depends
// on the working directory.
std::filesystem::path Configuration::defaultDir() {
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x)
        return std::filesystem::path(x) / "plimbo";
    if (const char* h = std::getenv("HOME"); h && *h)
        return std::filesystem::path(h) / ".config" / "plimbo";
    return "plimbo-config";
}

}  // namespace engine
