#pragma once
// The system clipboard as the host activity uses it. The desktop front end puts the real one
// behind this; headless runs keep the text in memory.

#include <string>

namespace engine {

class Clipboard {
  public:
    virtual ~Clipboard() = default;
    virtual void setText(const std::string& text) = 0;
    virtual std::string text() const = 0;
};

class MemoryClipboard : public Clipboard {
  public:
    void setText(const std::string& text) override { text_ = text; }
    std::string text() const override { return text_; }

  private:
    std::string text_;
};

}  // namespace engine
