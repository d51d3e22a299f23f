#pragma once
// The one logger: levels, one line per message, to stderr. This is the game's developer
// console. Tests install a sink to read what was logged.

#include <functional>
#include <sstream>
#include <string>
#include <string_view>

namespace engine::log {

enum class Level { Debug, Info, Warning, Error };

void write(Level level, std::string_view message);

// The minimum level written; messages below it are dropped (sinks see them all).
void setLevel(Level level);
Level level();

// A sink sees every message; while one is installed nothing goes to stderr unless echo is set.
using Sink = std::function<void(Level, std::string_view)>;
void setSink(Sink sink, bool echo = false);

template <class... Args>
std::string format(const Args&... args) {
    std::ostringstream os;
    (os << ... << args);
    return os.str();
}

template <class... Args>
void debug(const Args&... a) {
    write(Level::Debug, format(a...));
}
template <class... Args>
void info(const Args&... a) {
    write(Level::Info, format(a...));
}
template <class... Args>
void warn(const Args&... a) {
    write(Level::Warning, format(a...));
}
template <class... Args>
void error(const Args&... a) {
    write(Level::Error, format(a...));
}

// Installs a sink that collects messages for the lifetime of the object.
class Capture {
  public:
    explicit Capture(bool echo = false);
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;
    const std::string& text() const { return text_; }
    int count(std::string_view needle) const;

  private:
    std::string text_;
};

}  // namespace engine::log
