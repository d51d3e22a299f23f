#pragma once
// The game's settings from outside: a config file of "key = value" lines and `--set KEY=VALUE`
// on the command line (the later one wins). The maker's server URLs, app ids and network
// time-outs live here, never in code.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Configuration {
  public:
    // Reads a config file; a missing file is fine. Bad lines (no "=", a NUL byte) are reported
    // with file and line and skipped; a key that is not known (one without a default, other
    // than "url.*") is reported the same way, with the known key it is closest to. A UTF-8
    // byte-order mark is skipped. Returns the messages. Set the defaults first.
    std::vector<std::string> readFile(const std::filesystem::path& file);
    // "KEY=VALUE" from the command line; false when it has no "=" or an empty key. An unknown
    // key is warned about, and set all the same.
    bool setFromArgument(std::string_view keyEqualsValue);

    void set(std::string key, std::string value) { values_[std::move(key)] = std::move(value); }
    void setDefault(std::string key, std::string value) {
        defaults_[std::move(key)] = std::move(value);
    }
    bool has(std::string_view key) const;
    std::string get(std::string_view key) const;  // "" when unset and without default
    double getNumber(std::string_view key, double fallback) const;
    std::map<std::string, std::string> all() const;

    // An endpoint of the maker's server: the setting "url.NAME" when given, else the setting
    // "server" (the base URL) followed by NAME ("savescore.aspx").
    std::string endpoint(std::string_view name) const;

    // One message for each of "server" and "url.*" that is not an http or https URL: such a
    // setting would only fail later, at the first request, far from where it was written.
    std::vector<std::string> urlProblems() const;

    // $XDG_CONFIG_HOME/plimbo, else ~/.config/plimbo.
    static std::filesystem::path defaultDir();

  private:
    // Empty for a known key; else the message about it.
    std::string unknownKey(const std::string& key) const;

    std::map<std::string, std::string, std::less<>> values_;
    std::map<std::string, std::string, std::less<>> defaults_;
};

}  // namespace engine
