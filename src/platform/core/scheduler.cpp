/*
 * Resumes suspended routines and makes timed calls from run. Waits with a due time sit in timed_,
 * ordered by time and then by queueing order; waits for the next frame or for a condition sit in
 * polled_, which run walks afterwards. Queue entries carry an id that is looked up in records_ or
 * invokes_, so stopping something needs no search of the queues: an entry whose id has gone is
 * skipped. Both kinds of id come from one counter that only rises, so a stale entry can't match a
 * newer record.
 */
#include "platform/core/scheduler.h"

#include <algorithm>

#include "platform/core/component.h"
#include "platform/core/engine.h"

namespace engine {
namespace {
// Headless frames add 1/60 at a time; a wait of 1.5 s must end in frame 90, not 91.
constexpr double kTimeEpsilon = 1e-7;
}  // namespace

// A coroutine handle doesn't own its frame, so routines still suspended at shutdown are destroyed
// here.
Scheduler::~Scheduler() {
    for (auto& [id, rec] : records_)
        if (rec.root) rec.root.destroy();
}

double Scheduler::now() const {
    return engine_.time().time;
}
int64_t Scheduler::frame() const {
    return engine_.frame();
}

uint64_t Scheduler::start(Behaviour* owner, std::string name, Routine routine) {
    // Ids begin at 1, which leaves 0 free to mean that nothing is running.
    if (!routine) return 0;
    uint64_t id = nextId_++;
    auto& rec = records_[id];
    rec.id = id;
    rec.owner = owner;
    rec.name = std::move(name);
    rec.root = routine.release();
    rec.scheduler = this;
    // The promise keeps this address. An unordered_map doesn't move its elements when it grows, so
    // the pointer holds until finish erases the record.
    rec.root.promise().record = &rec;
    // Runs at once up to its first wait, as a call would.
    resume(rec, rec.root);
    // A routine that ended before its first wait has already been erased by resume, and the caller
    // gets 0.
    return records_.count(id) ? id : 0;
}

void Scheduler::resume(RoutineRecord& rec, std::coroutine_handle<> h) {
    uint64_t id = rec.id;
    rec.running = true;
    h.resume();
    // The routine may have started others and rehashed the map, so the record is looked up afresh
    // by id.
    auto it = records_.find(id);
    if (it == records_.end()) return;
    RoutineRecord& r = it->second;
    r.running = false;
    // The handle resumed need not be the root, so completion is judged on the root alone. A
    // routine stopped while it ran has alive false and is destroyed here, now that it is
    // suspended.
    if (!r.alive || r.root.done()) {
        if (r.root.done() && r.root.promise().exception) {
            try {
                std::rethrow_exception(r.root.promise().exception);
            } catch (const std::exception& e) {
                engine_.reportException(r.owner, "routine " + (r.name.empty() ? "" : r.name),
                                        e.what());
            } catch (...) {
                engine_.reportException(r.owner, "routine " + r.name, "unknown exception");
            }
        }
        finish(id);
    }
}

void Scheduler::finish(uint64_t id) {
    auto it = records_.find(id);
    if (it == records_.end()) return;
    if (it->second.root) it->second.root.destroy();
    records_.erase(it);
}

bool Scheduler::live(const Timed& e) const {
    if (e.isInvoke) return invokes_.count(e.recordId) > 0;
    auto it = records_.find(e.recordId);
    return it != records_.end() && it->second.alive;
}

// A stopped routine's entry would wait in the queue until its time comes, and while the game
// is paused that time never comes: when stopped entries pile up, the queue is rebuilt without.
void Scheduler::dropStopped() {
    // Rebuilding costs a pass over the whole queue, so it waits for at least 1024 stops that make
    // up half of it: with 1500 stopped, a queue of 4000 is left alone and one of 2500 is rebuilt.
    if (stopped_ < 1024 || stopped_ * 2 < timed_.size()) return;
    std::vector<Timed> keep;
    // stop also counts routines that wait in polled_, so stopped_ can exceed the queue's size; the
    // min keeps the unsigned subtraction from wrapping.
    keep.reserve(timed_.size() - std::min(stopped_, timed_.size()));
    while (!timed_.empty()) {
        if (live(timed_.top())) keep.push_back(timed_.top());
        timed_.pop();
    }
    timed_ = decltype(timed_)(std::greater<Timed>(), std::move(keep));
    stopped_ = 0;
}

void Scheduler::stop(uint64_t id) {
    auto it = records_.find(id);
    if (it == records_.end()) return;
    if (it->second.alive) ++stopped_;
    it->second.alive = false;
    // A routine that stops itself is destroyed once it has suspended.
    if (!it->second.running) finish(id);
}

void Scheduler::stopNamed(Behaviour* owner, std::string_view name) {
    // Ids are gathered first because stop may erase from records_, which would invalidate the
    // iterator of this loop.
    std::vector<uint64_t> ids;
    for (auto& [id, rec] : records_)
        if (rec.owner == owner && rec.name == name) ids.push_back(id);
    for (auto id : ids)
        stop(id);
}

void Scheduler::stopAll(Behaviour* owner) {
    std::vector<uint64_t> ids;
    for (auto& [id, rec] : records_)
        if (rec.owner == owner) ids.push_back(id);
    for (auto id : ids)
        stop(id);
}

bool Scheduler::isRunning(uint64_t id) const {
    auto it = records_.find(id);
    return it != records_.end() && it->second.alive;
}

void Scheduler::scheduleAt(double delay, std::coroutine_handle<> h, RoutineRecord* rec) {
    // seq_ settles equal due times, so waits that end together resume in the order they were
    // queued.
    timed_.push({now() + delay, seq_++, rec->id, false, frame(), h});
}

void Scheduler::scheduleNextFrame(std::coroutine_handle<> h, RoutineRecord* rec) {
    polled_.push_back({rec->id, frame(), {}, h});
}

void Scheduler::scheduleWhen(std::function<bool()> pred, std::coroutine_handle<> h,
                             RoutineRecord* rec) {
    polled_.push_back({rec->id, frame(), std::move(pred), h});
}

uint64_t Scheduler::invoke(Behaviour* owner, std::string name, double delay, double period,
                           std::function<void()> fn) {
    uint64_t id = nextId_++;
    invokes_[id] = {id, owner, std::move(name), period, std::move(fn)};
    timed_.push({now() + delay, seq_++, id, true, frame(), {}});
    return id;
}

void Scheduler::cancelInvoke(Behaviour* owner, std::string_view name) {
    stopped_ += std::erase_if(
        invokes_, [&](auto& kv) { return kv.second.owner == owner && kv.second.name == name; });
}

void Scheduler::cancelAllInvokes(Behaviour* owner) {
    stopped_ += std::erase_if(invokes_, [&](auto& kv) { return kv.second.owner == owner; });
}

bool Scheduler::isInvoking(Behaviour* owner, std::string_view name) const {
    for (auto& [id, inv] : invokes_)
        if (inv.owner == owner && inv.name == name) return true;
    return false;
}

void Scheduler::callInvoke(uint64_t id, double due) {
    auto it = invokes_.find(id);
    if (it == invokes_.end()) return;
    // Copy what the call needs: the call may cancel itself.
    auto fn = it->second.fn;
    Behaviour* owner = it->second.owner;
    std::string name = it->second.name;
    double period = it->second.period;
    if (period > 0) {
        // The next due time counts from the last one, not from now, so late frames don't add up: a
        // 0.5 s call due at 2.0 but made at 2.01 is next due at 2.5.
        timed_.push({due + period, seq_++, id, true, frame(), {}});
    } else {
        // A single call is forgotten before it runs, so fn sees isInvoking false for it and may
        // queue the same name again.
        invokes_.erase(it);
    }
    engine_.safeCall(owner, "invoke " + name, fn);
}

void Scheduler::run() {
    dropStopped();
    const double t = now() + kTimeEpsilon;
    const int64_t f = frame();
    // Held back until the loop ends: pushed straight back, an entry already due, such as a wait of
    // 0 s, would be popped again forever.
    std::vector<Timed> deferred;
    while (!timed_.empty() && timed_.top().due <= t) {
        Timed e = timed_.top();
        timed_.pop();
        if (e.frame >= f) {  // queued in this frame: at the earliest in the next one
            deferred.push_back(e);
            continue;
        }
        if (e.isInvoke) {
            callInvoke(e.recordId, e.due);
            continue;
        }
        auto it = records_.find(e.recordId);
        if (it == records_.end() || !it->second.alive) continue;
        resume(it->second, e.handle);
    }
    for (auto& e : deferred)
        timed_.push(e);

    if (!polled_.empty()) {
        // The walked list's memory is kept for the next frame's waits (a walk started from
        // inside this one makes its own).
        std::vector<Polled> list = std::move(pollSpare_);
        list.clear();
        // Resumed routines add their next waits to polled_, so the walk goes over a separate list
        // that can't grow or reallocate under it.
        list.swap(polled_);
        for (size_t i = 0; i < list.size(); ++i) {
            auto& p = list[i];
            auto it = records_.find(p.recordId);
            if (it == records_.end() || !it->second.alive) continue;
            // A condition isn't tested in the frame that queued it, even if it already holds.
            bool ready = p.frame < f;
            if (ready && p.pred) {
                bool ok = false;
                if (!engine_.safeCall(it->second.owner, "routine condition",
                                      [&] { ok = p.pred(); })) {
                    finish(p.recordId);
                    continue;
                }
                ready = ok;
            }
            if (ready)
                resume(it->second, p.handle);
            else
                polled_.push_back(std::move(p));
        }
        list.clear();
        pollSpare_ = std::move(list);
    }
}

}  // namespace engine
