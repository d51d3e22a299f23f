#pragma once
// The stored-settings store: int and string values under text keys, kept between launches.
//
// Reads come from memory (the whole store is read at open). set() does no I/O: changed values
// wait until commitFrame(), which hands them to a writer thread that commits each hand-over in
// one SQLite transaction, so a checkpoint never stalls a frame. Writing the value a key already
// holds costs a lookup and nothing else. Use from the main thread only.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "platform/settings/setting_value.h"
#include "platform/settings/settings_batch.h"

namespace engine {

class Engine;
class SettingsWriter;

// File name of the store inside the data directory.
inline constexpr std::string_view kSettingsFileName = "settings.sqlite";

class Settings {
  public:
    struct Stats {
        uint64_t handOvers = 0;     // frames whose changes went to the writer
        uint64_t transactions = 0;  // transactions the writer committed
    };

    // Opens or creates the store in file (and its directory). A file that is corrupt or not a
    // database is moved aside with one message naming both paths, and the store starts empty.
    // A file that cannot be written now (full disk, read-only folder, a lock) is read and kept
    // as it is, and saving is tried again as frames go by (see saving()). When no file can be
    // used at all, the store keeps working in memory (logged as an error).
    static std::shared_ptr<Settings> open(const std::filesystem::path& file);
    // A store that lives in memory only and does no I/O (tests, tools).
    static std::shared_ptr<Settings> openInMemory();

    // Flushes, then stops the writer thread.
    ~Settings();
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    // Also true for a key whose stored value is unreadable (neither an int nor a text, written
    // by another program): it is there, and reads as the default until it is written.
    bool hasKey(std::string_view key) const;
    // def when the key is missing, unreadable or holds a string.
    int getInt(std::string_view key, int def = 0) const;
    // def when the key is missing, unreadable or holds an int.
    std::string getString(std::string_view key, std::string_view def = "") const;
    // The stored value, or null when the key is missing or unreadable.
    const SettingValue* find(std::string_view key) const;

    void setInt(std::string_view key, int value);
    void setString(std::string_view key, std::string_view value);
    void deleteKey(std::string_view key);
    void deleteAll();

    // Every readable key with its int or string value.
    nlohmann::json dump() const;

    // End of frame: hands this frame's changes to the writer. Nothing happens when none changed.
    void commitFrame();
    // Hands over what is pending and blocks until all of it is on disk. False when the writer
    // could not commit (it logged why and keeps the changes to retry).
    bool flush();

    // False for the in-memory store, and when opening fell back to memory.
    bool persistent() const { return writer_ != nullptr; }
    // False while changes cannot reach the file: it was opened read-only, or the last commit
    // failed (they are kept and tried again). True for the in-memory store.
    bool saving() const;
    const std::filesystem::path& file() const { return file_; }
    // Keys changed since the last commitFrame (a deleteAll counts as one).
    size_t pendingChanges() const { return pending_.changes.size() + (pending_.clearAll ? 1 : 0); }
    Stats stats() const;

    // True the first time a problem with key's stored value is reported since the key was last
    // written, so readers that find bad data say so once instead of every frame.
    bool firstReport(std::string_view key) const;

  private:
    Settings();
    template <class T, class V>
    void set(std::string_view key, V value);
    void changed(const std::string& key, std::optional<SettingValue> value);

    std::filesystem::path file_;
    std::unordered_map<std::string, SettingValue, SettingKeyHash, std::equal_to<>> values_;
    std::unordered_set<std::string, SettingKeyHash, std::equal_to<>> unreadable_;
    SettingsBatch pending_;
    mutable std::unordered_set<std::string, SettingKeyHash, std::equal_to<>> reported_;
    uint64_t handOvers_ = 0;
    std::unique_ptr<SettingsWriter> writer_;
};

// $XDG_DATA_HOME/plimbo, else ~/.local/share/plimbo.
std::filesystem::path defaultDataDir();

// Provides the store as an engine service and commits its changes at the end of every frame.
void attachSettings(Engine& engine, std::shared_ptr<Settings> settings);

}  // namespace engine
