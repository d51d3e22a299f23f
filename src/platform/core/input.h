#pragma once
// Input as the game sees it in one frame: touches (screen pixels, y up), the virtual button
// "Jump", the back key, typed text. Backends queue raw events; the engine turns them into the
// next frame's state. A touch that begins and ends within one frame still shows both phases,
// in two frames.

#include <deque>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;
    Vec2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

// Keys a text field understands besides typed characters.
enum class EditKey { Backspace, Delete, Left, Right, Home, End, Enter };

class Input {
  public:
    // This frame's state.
    int touchCount() const { return int(touches_.size()); }
    const Touch& touch(int i) const { return touches_.at(size_t(i)); }
    const std::vector<Touch>& touches() const { return touches_; }
    bool buttonDown(std::string_view name) const { return down_.count(std::string(name)) > 0; }
    bool button(std::string_view name) const { return held_.count(std::string(name)) > 0; }
    bool buttonUp(std::string_view name) const { return up_.count(std::string(name)) > 0; }
    bool backKeyDown() const { return backDown_; }
    bool anyButtonDown() const { return !down_.empty(); }
    const std::string& typedText() const { return text_; }
    const std::vector<EditKey>& editKeys() const { return editKeys_; }

    // Events from a backend or the script driver; they take effect in the next frame.
    void queueTouch(int fingerId, TouchPhase phase, Vec2 position);
    void queueButton(std::string name, bool down);
    void queueBackKey();
    void queueText(std::string utf8);
    void queueEditKey(EditKey key);
    bool hasQueued() const { return !queue_.empty(); }

    // Called by the engine at the start of each frame.
    void beginFrame();

  private:
    struct Event {
        enum Kind { TouchEv, ButtonEv, BackEv, TextEv, EditEv } kind = TouchEv;
        int finger = 0;
        TouchPhase phase = TouchPhase::Began;
        Vec2 pos;
        std::string name;
        bool down = false;
        EditKey key = EditKey::Enter;
    };
    std::deque<Event> queue_;
    std::vector<Touch> touches_;
    std::set<std::string> held_, down_, up_;
    bool backDown_ = false;
    std::string text_;
    std::vector<EditKey> editKeys_;
};

}  // namespace engine
