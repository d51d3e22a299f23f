#pragma once
// A host call that could not be made: the class, its static field or the method is missing,
// or the field holds no instance. Nobody on the game's side catches it; it ends the calling
// step at the engine's callback boundary.

#include <stdexcept>
#include <string>

namespace engine {

class HostCallError : public std::runtime_error {
  public:
    enum class Reason { MissingClass, MissingField, UnsetField, MissingMethod };

    HostCallError(Reason reason, std::string className, std::string member, std::string message)
        : std::runtime_error(std::move(message)),
          reason_(reason),
          className_(std::move(className)),
          member_(std::move(member)) {}

    Reason reason() const { return reason_; }
    const std::string& className() const { return className_; }
    const std::string& member() const { return member_; }  // field or method; "" for a class

  private:
    Reason reason_;
    std::string className_;
    std::string member_;
};

}  // namespace engine
