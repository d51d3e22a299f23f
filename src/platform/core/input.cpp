/*
 * Collects input events in a queue and turns them into the state one frame sees. The queue
 * functions only append, so nothing they add shows until beginFrame runs. That call clears what
 * lasted a single frame, then replays the queue in order, holding back events that would hide an
 * earlier change to the same finger or button. It belongs once at the start of a frame, since a
 * second call would wipe the presses and text just gathered.
 */
#include "platform/core/input.h"

#include <algorithm>

namespace engine {

void Input::queueTouch(int fingerId, TouchPhase phase, Vec2 position) {
    Event e;
    e.kind = Event::TouchEv;
    e.finger = fingerId, e.phase = phase, e.pos = position;
    queue_.push_back(e);
}

void Input::queueButton(std::string name, bool down) {
    Event e;
    e.kind = Event::ButtonEv;
    e.name = std::move(name), e.down = down;
    queue_.push_back(std::move(e));
}

void Input::queueBackKey() {
    Event e;
    e.kind = Event::BackEv;
    queue_.push_back(e);
}

void Input::queueText(std::string utf8) {
    Event e;
    e.kind = Event::TextEv;
    e.name = std::move(utf8);
    queue_.push_back(std::move(e));
}

void Input::queueEditKey(EditKey key) {
    Event e;
    e.kind = Event::EditEv;
    e.key = key;
    queue_.push_back(std::move(e));
}

void Input::beginFrame() {
    // Last frame's ended touches go; the others stand still unless an event moves them.
    std::erase_if(touches_, [](const Touch& t) {
        // Removed only now, so an ended touch stays readable for the whole frame in which it
        // ended.
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (auto& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    down_.clear();
    up_.clear();
    backDown_ = false;
    text_.clear();
    editKeys_.clear();

    std::deque<Event> later;
    std::set<int> deferredFingers;
    std::set<std::string> deferredButtons;
    std::set<int> begunNow;
    for (auto& e : queue_) {
        switch (e.kind) {
            case Event::TouchEv: {
                // One phase per touch per frame: anything after a begin waits a frame.
                if (deferredFingers.count(e.finger) || begunNow.count(e.finger)) {
                    // Once one event of a finger waits, its later ones wait too, which keeps them
                    // in order. A tap queued as Began, Ended shows Began this frame and Ended the
                    // next.
                    deferredFingers.insert(e.finger);
                    later.push_back(e);
                    break;
                }
                auto it = std::find_if(touches_.begin(), touches_.end(),
                                       [&](const Touch& t) { return t.fingerId == e.finger; });
                if (e.phase == TouchPhase::Began) {
                    if (it != touches_.end()) touches_.erase(it);
                    touches_.push_back({e.finger, e.pos, {}, TouchPhase::Began});
                    begunNow.insert(e.finger);
                } else if (it != touches_.end()) {
                    if (it->phase == TouchPhase::Ended || it->phase == TouchPhase::Canceled) {
                        deferredFingers.insert(e.finger);
                        later.push_back(e);
                        break;
                    }
                    // Moves add up within a frame: x going 10, 14, 19 gives a delta of 9.
                    it->deltaPosition = it->deltaPosition + (e.pos - it->position);
                    it->position = e.pos;
                    if (e.phase == TouchPhase::Moved || e.phase == TouchPhase::Stationary)
                        it->phase = TouchPhase::Moved;
                    else
                        it->phase = e.phase;
                }
                break;
            }
            case Event::ButtonEv:
                // A release queued behind its own press waits a frame, so a quick click is still
                // seen as down first.
                if (deferredButtons.count(e.name) || (!e.down && down_.count(e.name))) {
                    deferredButtons.insert(e.name);
                    later.push_back(e);
                } else if (e.down) {
                    // A repeated down for a button already held is not a new press.
                    if (!held_.count(e.name)) down_.insert(e.name);
                    held_.insert(e.name);
                } else if (held_.erase(e.name)) {
                    up_.insert(e.name);
                }
                break;
            case Event::BackEv:
                backDown_ = true;
                break;
            case Event::TextEv:
                text_ += e.name;
                break;
            case Event::EditEv:
                editKeys_.push_back(e.key);
                break;
        }
    }
    // Held-back events go ahead of whatever is queued next.
    queue_ = std::move(later);
}

}  // namespace engine
