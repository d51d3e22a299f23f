/*
 * Checks where defaultDataDir() puts the data folder, by calling it under a table of XDG_DATA_HOME
 * values while HOME stays pinned. The variables are set through scope guards, so each case starts
 * clean and the process gets its own environment back at the end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "platform/settings/settings.h"

namespace engine {
namespace {

// Sets or clears an environment variable for one scope.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // A later setenv may invalidate the pointer from getenv, so the old value is copied first.
        if (const char* old = std::getenv(name)) old_ = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DefaultDataDir, FollowsTheXdgRules) {
    struct Case {
        const char* xdg;
        const char* expected;
    };
    const Case cases[] = {
        {"/data/home", "/data/home/plimbo"},
        {nullptr, "/home/tester/.local/share/plimbo"},
        {"", "/home/tester/.local/share/plimbo"},
        {"relative/dir", "/home/tester/.local/share/plimbo"},  // relative ones are ignored
    };
    ScopedEnv home("HOME", "/home/tester");
    for (const auto& c : cases) {
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(defaultDataDir(), std::filesystem::path(c.expected)) << (c.xdg ? c.xdg : "unset");
    }
}

}  // namespace
}  // namespace engine
