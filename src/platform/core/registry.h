/*
 * Describes component classes as records that code knowing only strings and Component& can use.
 * add() builds a record from the class at compile time, with a factory and one wrapper for each
 * handler, and put() files it under its name and its C++ type. Lookups then hand out pointers to
 * the stored records.
 */
#pragma once
// Component types by name, for scene files and the script driver. Each class declares the
// handlers that controls may bind to in one table:
//     static const engine::HandlerTable<moveCharacter> handlers;
// and is registered once at start-up: registry.add<moveCharacter>("moveCharacter").

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <variant>
#include <vector>

namespace engine {

class Component;
class GameObject;

template <class T>
struct Handler {
    const char* name;
    std::variant<void (T::*)(), void (T::*)(GameObject*)> fn;
};
template <class T>
using HandlerTable = std::vector<Handler<T>>;

struct HandlerInfo {
    std::string name;
    // Tells the two handler forms apart; `call` accepts an object either way and ignores it when
    // this is false.
    bool takesObject = false;
    std::function<void(Component&, GameObject*)> call;
};

struct ComponentType {
    std::string name;
    // std::type_index has no default constructor, so typeid(void) fills the place until add() sets
    // the real type.
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> make;
    std::vector<HandlerInfo> handlers;
    const HandlerInfo* handler(std::string_view n) const {
        for (auto& h : handlers)
            if (h.name == n) return &h;
        return nullptr;
    }
};

class Registry {
  public:
    static Registry& instance();

    template <class T>
    ComponentType& add(std::string name) {
        ComponentType t;
        t.name = name;
        t.type = typeid(T);
        // T needs a default constructor; its settings arrive later, through configure().
        t.make = [] { return std::unique_ptr<Component>(new T()); };
        // A class without a `handlers` member can still be registered; its list just stays empty.
        if constexpr (requires { T::handlers; }) {
            for (const auto& h : T::handlers) {
                HandlerInfo info;
                info.name = h.name;
                std::visit(
                    [&](auto fn) {
                        using F = decltype(fn);
                        if constexpr (std::is_same_v<F, void (T::*)()>) {
                            // The static_cast is unchecked, so the component passed in must really
                            // be a T. The member pointer is captured by value and does not depend
                            // on the table entry.
                            info.call = [fn](Component& c, GameObject*) {
                                (static_cast<T&>(c).*fn)();
                            };
                        } else {
                            info.takesObject = true;
                            info.call = [fn](Component& c, GameObject* o) {
                                (static_cast<T&>(c).*fn)(o);
                            };
                        }
                    },
                    h.fn);
                t.handlers.push_back(std::move(info));
            }
        }
        return put(std::move(t));
    }

    const ComponentType* find(std::string_view name) const;
    const ComponentType* of(const Component& c) const;
    // The registered name of a type, else its readable C++ name.
    std::string nameOf(const std::type_info& t) const;
    std::vector<std::string> names() const;

  private:
    ComponentType& put(ComponentType t);
    std::map<std::string, ComponentType, std::less<>> byName_;
    std::unordered_map<std::type_index, const ComponentType*> byType_;
};

}  // namespace engine
