/*
 * Keeps component types in a map by name and an index by C++ type that points into it, so a type
 * is found from a scene file's text or a live component.
 */
#include "platform/core/registry.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "platform/core/component.h"

namespace engine {

Registry& Registry::instance() {
    static Registry r;
    return r;
}

ComponentType& Registry::put(ComponentType t) {
    std::string name = t.name;
    // Map nodes never move, so the pointer kept in byType_ stays good as types are added.
    auto [it, inserted] = byName_.insert_or_assign(name, std::move(t));
    byType_[it->second.type] = &it->second;
    return it->second;
}

const ComponentType* Registry::find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : &it->second;
}

const ComponentType* Registry::of(const Component& c) const {
    auto it = byType_.find(typeid(c));
    return it == byType_.end() ? nullptr : it->second;
}

std::string Registry::nameOf(const std::type_info& t) const {
    auto it = byType_.find(t);
    if (it != byType_.end()) return it->second->name;
    int status = 0;
    char* d = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
    std::string out = status == 0 && d ? d : t.name();
    // __cxa_demangle allocates with malloc, and freeing null is harmless.
    std::free(d);
    return out;
}

std::vector<std::string> Registry::names() const {
    std::vector<std::string> out;
    for (auto& [k, v] : byName_)
        out.push_back(k);
    return out;
}

}  // namespace engine
