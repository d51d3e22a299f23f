/*
 * Keeps the values in memory, answers reads from there and gathers changes in pending_, which
 * commitFrame hands to the writer as one batch. Keys whose stored value could not be read are held
 * in unreadable_: hasKey counts them, but reads give the default. A key is never in both
 * collections. Without a writer the values live only in memory.
 */
#include "platform/settings/settings.h"

#include <nlohmann/json.hpp>

#include "platform/settings/settings_database.h"
#include "platform/settings/settings_writer.h"

namespace engine {

Settings::Settings() = default;

Settings::~Settings() {
    if (writer_) flush();
}

std::shared_ptr<Settings> Settings::open(const std::filesystem::path& file) {
    std::shared_ptr<Settings> s(new Settings());
    s->file_ = file;
    SettingsDatabase::Contents contents;
    auto db = SettingsDatabase::open(file, contents);
    // A key that comes twice keeps its last value.
    for (auto& [key, value] : contents.rows)
        s->values_.insert_or_assign(std::move(key), std::move(value));
    // Runs after the values are in, so a key that also has a readable value is not marked
    // unreadable.
    for (auto& key : contents.unreadable)
        if (!s->values_.count(key)) s->unreadable_.insert(std::move(key));
    if (db) s->writer_ = std::make_unique<SettingsWriter>(std::move(db));
    return s;
}

std::shared_ptr<Settings> Settings::openInMemory() {
    return std::shared_ptr<Settings>(new Settings());
}

bool Settings::hasKey(std::string_view key) const {
    return values_.find(key) != values_.end() || unreadable_.find(key) != unreadable_.end();
}

const SettingValue* Settings::find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

int Settings::getInt(std::string_view key, int def) const {
    auto* v = find(key);
    // A value of the other type gives the default; nothing is converted.
    auto* i = v ? std::get_if<int>(v) : nullptr;
    return i ? *i : def;
}

std::string Settings::getString(std::string_view key, std::string_view def) const {
    auto* v = find(key);
    auto* s = v ? std::get_if<std::string>(v) : nullptr;
    return s ? *s : std::string(def);
}

// T is the stored type, V what the caller passes (int, or string_view for a text).
template <class T, class V>
void Settings::set(std::string_view key, V value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        // A new value makes an unreadable key readable again.
        if (auto u = unreadable_.find(key); u != unreadable_.end()) unreadable_.erase(u);
        it = values_.emplace(std::string(key), T(value)).first;
    } else {
        // Setting the same value again records no change, so doing it every frame causes no
        // writes. A value of the other type is replaced.
        if (auto* old = std::get_if<T>(&it->second); old && *old == value) return;
        it->second = T(value);
    }
    changed(it->first, it->second);
}

void Settings::setInt(std::string_view key, int value) {
    set<int>(key, value);
}

void Settings::setString(std::string_view key, std::string_view value) {
    set<std::string>(key, value);
}

void Settings::deleteKey(std::string_view key) {
    if (auto u = unreadable_.find(key); u != unreadable_.end()) {
        // Recorded before the erase, because the key passed on lives in the element being erased.
        changed(*u, std::nullopt);
        unreadable_.erase(u);
        return;
    }
    auto it = values_.find(key);
    if (it == values_.end()) return;  // then the file will not hold it either
    changed(it->first, std::nullopt);
    values_.erase(it);
}

void Settings::deleteAll() {
    // Returning here leaves pending_ alone, so deletions gathered earlier in the frame still go
    // out.
    if (values_.empty() && unreadable_.empty()) return;
    values_.clear();
    unreadable_.clear();
    reported_.clear();
    // Changes gathered so far are dropped, as the clear covers them. Later ones in the same frame
    // join this batch.
    pending_ = SettingsBatch{};
    pending_.clearAll = true;
}

void Settings::changed(const std::string& key, std::optional<SettingValue> value) {
    // The last change to a key wins: setting 1, 2 and 3 within a frame hands over only 3.
    pending_.changes.insert_or_assign(key, std::move(value));
    if (!reported_.empty()) {
        // A changed key may be reported again if its new value is bad too.
        if (auto r = reported_.find(std::string_view(key)); r != reported_.end())
            reported_.erase(r);
    }
}

nlohmann::json Settings::dump() const {
    auto out = nlohmann::json::object();
    for (const auto& [key, value] : values_)
        std::visit([&, &k = key](const auto& v) { out[k] = v; }, value);
    return out;
}

void Settings::commitFrame() {
    if (pending_.empty()) return;
    if (writer_) writer_->post(std::move(pending_));
    // A moved-from batch has no state to rely on, so a fresh one replaces it. Without a writer
    // this discards the changes.
    pending_ = SettingsBatch{};
    ++handOvers_;
}

bool Settings::flush() {
    // Hands over this frame's changes first, so that the writer's flush covers them.
    commitFrame();
    return writer_ ? writer_->flush() : true;
}

bool Settings::saving() const {
    return writer_ ? writer_->saving() : true;
}

Settings::Stats Settings::stats() const {
    return {.handOvers = handOvers_, .transactions = writer_ ? writer_->transactions() : 0};
}

// Asking also marks the key, so call it only when about to log. The mark lasts until the key
// changes or everything is deleted.
bool Settings::firstReport(std::string_view key) const {
    if (reported_.find(key) != reported_.end()) return false;
    reported_.emplace(key);
    return true;
}

}  // namespace engine
