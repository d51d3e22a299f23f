/*
 * Reads, sets and resets registered values by name through the three functions stored in each
 * entry. Names are looked up in an ordered map, and get and set throw out_of_range for an unknown
 * one.
 */
#include "platform/core/statics.h"

namespace engine {

Statics& Statics::instance() {
    static Statics s;
    return s;
}

void Statics::checkDepth(const std::string& name, const nlohmann::json& j) {
    if (jsonDepth(j) > kMaxDepth)
        throw std::invalid_argument("static " + name + ": value nested deeper than " +
                                    std::to_string(kMaxDepth) + " levels: " + jsonExcerpt(j));
}

void Statics::addReadOnly(std::string name, std::function<nlohmann::json()> get,
                          std::function<void()> reset) {
    Entry e;
    e.get = std::move(get);
    std::string n = name;
    // Setting stays a callable that throws, so set needs no special case for read-only entries.
    e.set = [n](const nlohmann::json&) {
        throw std::invalid_argument("static " + n + " cannot be set");
    };
    e.reset = std::move(reset);
    // Replaces an entry of the same name, whereas add keeps the first.
    entries_[std::move(name)] = std::move(e);
}

nlohmann::json Statics::get(std::string_view name) const {
    auto it = entries_.find(name);
    if (it == entries_.end()) throw std::out_of_range("no static named " + excerpt(name));
    return it->second.get();
}

void Statics::set(std::string_view name, const nlohmann::json& value) {
    auto it = entries_.find(name);
    if (it == entries_.end()) throw std::out_of_range("no static named " + excerpt(name));
    it->second.set(value);
}

nlohmann::json Statics::dump() const {
    nlohmann::json out = nlohmann::json::object();
    for (auto& [name, e] : entries_)
        out[name] = e.get();
    return out;
}

void Statics::resetAll() {
    // reset may be empty for read-only entries. The extra resets run last, when the registered
    // statics have been restored.
    for (auto& [name, e] : entries_)
        if (e.reset) e.reset();
    for (auto& f : extraResets_)
        f();
}

}  // namespace engine
