#pragma once
// Waiting routines as C++20 coroutines. A routine is started by a Behaviour, runs at once up to
// its first co_await, and is resumed by the engine after the updates of the frame in which its
// wait is over. Waits are in scaled seconds; a routine waiting costs nothing per frame until it
// is due (time-ordered queue).

#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

class Scheduler;
struct RoutineRecord;

class [[nodiscard]] Routine {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }

        RoutineRecord* record = nullptr;       // the started routine this frame belongs to
        std::coroutine_handle<> continuation;  // the parent awaiting this one, if any
        std::exception_ptr exception;
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~Routine() { reset(); }

    explicit operator bool() const { return bool(h_); }
    Handle release() { return std::exchange(h_, {}); }

    // Awaiting a routine runs it as a child: the parent goes on when the child finishes.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume();

  private:
    explicit Routine(Handle h) : h_(h) {}
    void reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

// co_await wait(s): resume after s seconds of scaled time.
struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
inline WaitSeconds wait(double seconds) {
    return {seconds};
}

// co_await nextFrame(): resume in the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
inline NextFrame nextFrame() {
    return {};
}

// co_await waitUntil(pred): the predicate is tested once per frame from the next frame on.
struct WaitUntil {
    std::function<bool()> pred;
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
inline WaitUntil waitUntil(std::function<bool()> pred) {
    return {std::move(pred)};
}

}  // namespace engine
