#pragma once
// The platform's social sign-in. On the desktop the local user is always there, so
// authentication succeeds at once.

#include <functional>
#include <string>

namespace engine {

class Engine;

class SocialSignIn {
  public:
    SocialSignIn(Engine& engine, std::string userName);

    // Calls done(success) before it returns. Recorded in Diagnostics under "social".
    void authenticate(const std::function<void(bool success)>& done);
    bool authenticated() const { return authenticated_; }
    const std::string& userName() const { return userName_; }

  private:
    Engine& engine_;
    std::string userName_;
    bool authenticated_ = false;
};

}  // namespace engine
