/*
 * Links coroutines to each other and to the scheduler: awaiting a routine starts it as a child,
 * while the other waits queue the suspended handle with the scheduler found through its record.
 */
#include "platform/core/routine.h"

#include "platform/core/scheduler.h"

namespace engine {

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    // A child hands control straight back to its parent; a root stops here for the scheduler.
    if (auto c = h.promise().continuation) return c;
    return std::noop_coroutine();
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    // The child shares its parent's record, so a wait at any depth reaches the same scheduler.
    h_.promise().record = parent.promise().record;
    h_.promise().continuation = parent;
    return h_;
}

void Routine::await_resume() {
    // Rethrown here, a child's exception surfaces at the parent's co_await.
    if (h_ && h_.promise().exception) std::rethrow_exception(h_.promise().exception);
}

void WaitSeconds::await_suspend(Routine::Handle h) const {
    auto* rec = h.promise().record;
    rec->scheduler->scheduleAt(seconds, h, rec);
}

void NextFrame::await_suspend(Routine::Handle h) const {
    auto* rec = h.promise().record;
    rec->scheduler->scheduleNextFrame(h, rec);
}

void WaitUntil::await_suspend(Routine::Handle h) {
    auto* rec = h.promise().record;
    rec->scheduler->scheduleWhen(std::move(pred), h, rec);
}

}  // namespace engine
