/*
 * Works out which keys belong to each action, from a stored comma-separated list or else from the
 * default table, and writes changes back through Settings. Nothing is cached: every query goes
 * through keys, so a stored change shows in the next call. set keeps a key on one action by taking
 * it from the others first. While capturing_ names an action, captured hands the next key to set.
 */
#include "platform/ui/key_bindings.h"

#include <algorithm>
#include <cctype>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/settings/setting_value.h"
#include "platform/settings/settings.h"

namespace engine {

namespace {
bool sameKey(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Blanks around names and empty entries are dropped: "Space, ,Up" gives Space and Up. An empty
// string gives an empty list.
std::vector<std::string> split(const std::string& list) {
    std::vector<std::string> out;
    size_t from = 0;
    while (from <= list.size()) {
        size_t comma = list.find(',', from);
        if (comma == std::string::npos) comma = list.size();
        std::string k = list.substr(from, comma - from);
        k.erase(0, k.find_first_not_of(' '));
        // For an entry of blanks k is already empty here; npos + 1 wraps to 0, so the erase stays
        // in range.
        k.erase(k.find_last_not_of(' ') + 1);
        if (!k.empty()) out.push_back(k);
        from = comma + 1;
    }
    return out;
}

const KeyAction* findAction(std::string_view name) {
    for (auto& a : KeyBindings::actions())
        if (name == a.name) return &a;
    return nullptr;
}
}  // namespace

const std::vector<KeyAction>& KeyBindings::actions() {
    static const std::vector<KeyAction> table = {
        {"Jump", {"Space", "Up", "W"}},
        {"Fire", {"F", "X"}},
        {"Pause", {"P"}},
        {"Back", {"Escape", "Backspace"}},
    };
    return table;
}

// An unknown action has no keys. Without Settings, or with nothing stored, the defaults apply.
std::vector<std::string> KeyBindings::keys(std::string_view action) const {
    const KeyAction* a = findAction(action);
    if (!a) return {};
    auto* prefs = engine_.service<Settings>();
    const std::string key = storedKey(action);
    if (const SettingValue* v = prefs ? prefs->find(key) : nullptr) {
        // An empty list is an action whose keys all went to others.
        if (auto* list = std::get_if<std::string>(v)) return split(*list);
        if (prefs->firstReport(key))
            log::warn("stored setting ", key, " is a number, not a list of key names; ", a->name,
                      " keeps its default keys");
    }
    return {a->defaults.begin(), a->defaults.end()};
}

std::vector<std::string> KeyBindings::actionsOf(std::string_view keyName) const {
    std::vector<std::string> out;
    for (auto& a : actions())
        for (auto& k : keys(a.name))
            if (sameKey(k, keyName)) {
                out.push_back(a.name);
                // An action is listed once even if two of its keys differ only in case.
                break;
            }
    return out;
}

std::string KeyBindings::describe(std::string_view action) const {
    std::string out;
    for (auto& k : keys(action))
        out += (out.empty() ? "" : ", ") + k;
    return out;
}

// The names are joined with bare commas, so a key name must not contain one: split would read it
// back as two.
void KeyBindings::store(std::string_view action, const std::vector<std::string>& keys) {
    auto* prefs = engine_.service<Settings>();
    if (!prefs) return;
    std::string list;
    for (auto& k : keys)
        list += (list.empty() ? "" : ",") + k;
    prefs->setString(storedKey(action), list);
}

// The new key replaces the action's whole list. Giving Space to Fire on the defaults stores "Up,W"
// for Jump and "Space" for Fire, which loses F and X.
void KeyBindings::set(std::string_view action, const std::string& keyName) {
    if (!findAction(action) || keyName.empty()) return;
    for (auto& a : actions()) {
        if (action == a.name) continue;
        auto others = keys(a.name);
        auto gone = std::remove_if(others.begin(), others.end(),
                                   [&](const std::string& k) { return sameKey(k, keyName); });
        // Actions that did not hold the key are not written, so those without a stored list go on
        // following the defaults.
        if (gone == others.end()) continue;
        others.erase(gone, others.end());
        store(a.name, others);
    }
    store(action, {keyName});
}

// Deletes the entries instead of storing the defaults, so that keys falls back to the table.
void KeyBindings::reset() {
    if (auto* prefs = engine_.service<Settings>())
        for (auto& a : actions())
            prefs->deleteKey(storedKey(a.name));
    capturing_.clear();
}

bool KeyBindings::captured(const std::string& keyName) {
    if (capturing_.empty()) return false;
    set(capturing_, keyName);
    // Cleared only after set, which reads the action name through a view of this string. The
    // capture also ends when set turns the key down.
    capturing_.clear();
    return true;
}

}  // namespace engine
