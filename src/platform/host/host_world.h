#pragma once
// The host's class world as the game sees it from inside the app: classes found by name, their
// static object fields, and instance methods called by name with boxed arguments. Every class
// or instance the game reaches is a handle it must release; the world counts open handles so
// a leak on any path shows.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/boxed.h"

namespace engine {

class HostWorld;

// An instance living on the host side.
class HostObject {
  public:
    virtual ~HostObject() = default;
};

struct HostMethod {
    std::vector<BoxKind> params;
    std::optional<BoxKind> result;  // none: the method returns nothing
    std::function<std::optional<Boxed>(HostObject& self, std::span<const Boxed> args)> body;
};

class HostClass {
  public:
    explicit HostClass(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }

    // A static object field; declared with no value it is unset.
    void declareStatic(const std::string& field) { statics_[field]; }
    void setStatic(const std::string& field, std::shared_ptr<HostObject> value) {
        statics_[field] = std::move(value);
    }
    bool hasStatic(std::string_view field) const { return statics_.contains(field); }
    std::shared_ptr<HostObject> staticValue(std::string_view field) const;

    void defineMethod(const std::string& name, HostMethod method) {
        methods_[name] = std::move(method);
    }
    void removeMethod(std::string_view name);
    const HostMethod* method(std::string_view name) const;

  private:
    std::string name_;
    std::map<std::string, std::shared_ptr<HostObject>, std::less<>> statics_;
    std::map<std::string, HostMethod, std::less<>> methods_;
};

// A handle to a class or an instance. Move-only; released on destruction at the latest.
class HostRef {
  public:
    HostRef(HostRef&& other) noexcept;
    HostRef& operator=(HostRef&& other) noexcept;
    HostRef(const HostRef&) = delete;
    HostRef& operator=(const HostRef&) = delete;
    ~HostRef() { release(); }

    void release();
    bool open() const { return world_ != nullptr; }

  private:
    friend class HostWorld;
    HostRef(HostWorld& world, std::shared_ptr<HostClass> cls, std::shared_ptr<HostObject> obj);
    HostWorld* world_ = nullptr;
    std::shared_ptr<HostClass> class_;  // for an instance, the class it was read from
    std::shared_ptr<HostObject> object_;
};

class HostWorld {
  public:
    HostWorld() = default;
    HostWorld(const HostWorld&) = delete;
    HostWorld& operator=(const HostWorld&) = delete;
    ~HostWorld();

    // Defines (or replaces) a class; the reference stays valid until the class is removed.
    HostClass& defineClass(const std::string& name);
    HostClass* classNamed(std::string_view name) const;
    void removeClass(std::string_view name);

    // The steps of a host call; each throws HostCallError and opens nothing when it does.
    HostRef findClass(std::string_view name);
    HostRef getStaticObject(const HostRef& cls, std::string_view field);
    // Looks the method up by name and by the signature the call implies (the argument kinds
    // and the expected result), then runs it on the instance.
    std::optional<Boxed> callMethod(const HostRef& instance, std::string_view method,
                                    std::span<const Boxed> args, std::optional<BoxKind> result);

    int openHandles() const { return open_; }
    int64_t handlesOpened() const { return opened_; }  // ever, for tests

  private:
    friend class HostRef;
    std::map<std::string, std::shared_ptr<HostClass>, std::less<>> classes_;
    int open_ = 0;
    int64_t opened_ = 0;
};

}  // namespace engine
