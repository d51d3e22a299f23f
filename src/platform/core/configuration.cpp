#include "platform/core/configuration.h"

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
}  // namespace

std::vector<std::string> Configuration::readFile(const std::filesystem::path& file) {
    std::vector<std::string> problems;
    std::ifstream in(file);
    if (!in) return problems;
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        std::string t = trim(line);
        if (t.empty() || t[0] == '#') continue;
        size_t eq = t.find('=');
        std::string key = eq == std::string::npos ? "" : trim(t.substr(0, eq));
        if (key.empty()) {
            problems.push_back(file.string() + ":" + std::to_string(n) +
                               ": expected \"key = value\", got \"" + t + "\"");
            log::warn(problems.back());
            continue;
        }
        values_[key] = trim(t.substr(eq + 1));
    }
    return problems;
}

bool Configuration::setFromArgument(std::string_view kv) {
    size_t eq = kv.find('=');
    if (eq == std::string_view::npos || eq == 0) return false;
    values_[trim(kv.substr(0, eq))] = std::string(kv.substr(eq + 1));
    return true;
}

bool Configuration::has(std::string_view key) const {
    return values_.count(key) || defaults_.count(key);
}

std::string Configuration::get(std::string_view key) const {
    if (auto it = values_.find(key); it != values_.end()) return it->second;
    if (auto it = defaults_.find(key); it != defaults_.end()) return it->second;
    return "";
}

double Configuration::getNumber(std::string_view key, double fallback) const {
    std::string v = get(key);
    if (v.empty()) return fallback;
    char* end = nullptr;
    double d = std::strtod(v.c_str(), &end);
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
        if (rest == 0 || rest == lower.size() || lower[rest] == '/')
            out.push_back("setting " + key + " = \"" + value +
                          "\" is not an http or https URL with a host; requests to it will fail");
    }
    return out;
}

std::filesystem::path Configuration::defaultDir() {
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x)
        return std::filesystem::path(x) / "plimbo";
    if (const char* h = std::getenv("HOME"); h && *h)
        return std::filesystem::path(h) / ".config" / "plimbo";
    return "plimbo-config";
}

}  // namespace engine
