/*
 * Keeps the registry of host classes and carries out the three steps of a call: findClass gives a
 * class handle, getStaticObject reads an instance through it, and callMethod runs a method on that
 * instance. Handles share ownership of what they refer to and keep the world's count of open
 * handles, which the world checks when it is destroyed. The world must therefore outlive its
 * handles, since releasing one writes to it.
 */
#include "platform/host/host_world.h"

#include <utility>

#include "platform/core/log.h"
#include "platform/host/host_error.h"

namespace engine {

using Reason = HostCallError::Reason;

// Null means either an undeclared or an unset field; hasStatic tells the two apart.
std::shared_ptr<HostObject> HostClass::staticValue(std::string_view field) const {
    auto it = statics_.find(field);
    return it == statics_.end() ? nullptr : it->second;
}

void HostClass::removeMethod(std::string_view name) {
    if (auto it = methods_.find(name); it != methods_.end()) methods_.erase(it);
}

const HostMethod* HostClass::method(std::string_view name) const {
    auto it = methods_.find(name);
    return it == methods_.end() ? nullptr : &it->second;
}

// --- Handles ---------------------------------------------------------------------------------

HostRef::HostRef(HostWorld& world, std::shared_ptr<HostClass> cls, std::shared_ptr<HostObject> obj)
    : world_(&world), class_(std::move(cls)), object_(std::move(obj)) {
    // open_ falls again on release, while opened_ only grows.
    ++world.open_;
    ++world.opened_;
}

// The source is left without a world, so its destructor counts nothing and the open handle is
// counted once.
HostRef::HostRef(HostRef&& other) noexcept
    : world_(std::exchange(other.world_, nullptr)),
      class_(std::move(other.class_)),
      object_(std::move(other.object_)) {}

HostRef& HostRef::operator=(HostRef&& other) noexcept {
    if (this != &other) {
        // The handle held so far is given up first, or its count would never come down.
        release();
        world_ = std::exchange(other.world_, nullptr);
        class_ = std::move(other.class_);
        object_ = std::move(other.object_);
    }
    return *this;
}

void HostRef::release() {
    // A released or moved-from handle has no world, which makes a second release, such as the
    // destructor's, do nothing.
    if (!world_) return;
    --world_->open_;
    world_ = nullptr;
    class_.reset();
    object_.reset();
}

// --- World -----------------------------------------------------------------------------------

HostWorld::~HostWorld() {
    if (open_ != 0) log::error("host world destroyed with ", open_, " handle(s) still open");
}

HostClass& HostWorld::defineClass(const std::string& name) {
    auto& slot = classes_[name];
    // Handles opened earlier keep the former class object alive and still see its methods; only
    // later lookups find the new one.
    slot = std::make_shared<HostClass>(name);
    return *slot;
}

HostClass* HostWorld::classNamed(std::string_view name) const {
    auto it = classes_.find(name);
    return it == classes_.end() ? nullptr : it->second.get();
}

void HostWorld::removeClass(std::string_view name) {
    if (auto it = classes_.find(name); it != classes_.end()) classes_.erase(it);
}

HostRef HostWorld::findClass(std::string_view name) {
    auto it = classes_.find(name);
    if (it == classes_.end())
        throw HostCallError(Reason::MissingClass, std::string(name), "",
                            "host class " + std::string(name) + " not found");
    return HostRef(*this, it->second, nullptr);
}

HostRef HostWorld::getStaticObject(const HostRef& cls, std::string_view field) {
    const HostClass& c = *cls.class_;
    if (!c.hasStatic(field))
        throw HostCallError(
            Reason::MissingField, c.name(), std::string(field),
            "host class " + c.name() + " has no static field \"" + std::string(field) + "\"");
    auto value = c.staticValue(field);
    if (!value)
        throw HostCallError(Reason::UnsetField, c.name(), std::string(field),
                            "static field \"" + std::string(field) + "\" of host class " +
                                c.name() + " is unset (no running instance)");
    // The instance handle carries its class too, because callMethod looks methods up there.
    return HostRef(*this, cls.class_, std::move(value));
}

std::optional<Boxed> HostWorld::callMethod(const HostRef& instance, std::string_view name,
                                           std::span<const Boxed> args,
                                           std::optional<BoxKind> result) {
    const HostClass& c = *instance.class_;
    std::vector<BoxKind> kinds;
    for (auto& a : args)
        kinds.push_back(kindOf(a));
    const HostMethod* m = c.method(name);
    // Kinds must agree in number, order and type, with no conversion: a method taking one boolean
    // is not found by a call with one int. Expecting no result from a method that returns one
    // fails as well.
    if (!m || m->params != kinds || m->result != result) {
        std::string msg =
            "host class " + c.name() + " has no method " + describeSignature(name, kinds, result);
        if (m) msg += " (it has " + describeSignature(name, m->params, m->result) + ")";
        throw HostCallError(Reason::MissingMethod, c.name(), std::string(name), msg);
    }
    auto value = m->body(*instance.object_, args);
    // Checked after the body has run, so its effects stay. A wrong result is a mistake in the
    // method's definition, hence logic_error rather than HostCallError.
    if (value.has_value() != result.has_value() || (value && kindOf(*value) != *result))
        throw std::logic_error("host method " + c.name() + "." + std::string(name) +
                               " returned a value that does not match its signature " +
                               describeSignature(name, m->params, m->result));
    return value;
}

}  // namespace engine
