#pragma once
// The engine's queue of waiting routines and timed calls. Entries are ordered by due time, so a
// frame touches only the entries that are due.

#include <cstdint>
#include <functional>
#include <queue>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/routine.h"

namespace engine {

class Behaviour;
class Engine;

struct RoutineRecord {
    uint64_t id = 0;
    Behaviour* owner = nullptr;
    std::string name;
    Routine::Handle root;
    Scheduler* scheduler = nullptr;
    bool alive = true;
    bool running = false;
};

class Scheduler {
  public:
    explicit Scheduler(Engine& engine) : engine_(engine) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Routines.
    uint64_t start(Behaviour* owner, std::string name, Routine routine);
    void stop(uint64_t id);
    void stopNamed(Behaviour* owner, std::string_view name);
    void stopAll(Behaviour* owner);
    bool isRunning(uint64_t id) const;
    size_t routineCount() const { return records_.size(); }
    // The routines one behaviour started (others run beside it, like the ad engine's requests).
    size_t routineCount(const Behaviour* owner) const {
        size_t n = 0;
        for (auto& [id, r] : records_)
            n += r.owner == owner;
        return n;
    }

    // Timed calls: first after delay, then every period (period <= 0: once).
    uint64_t invoke(Behaviour* owner, std::string name, double delay, double period,
                    std::function<void()> fn);
    void cancelInvoke(Behaviour* owner, std::string_view name);
    void cancelAllInvokes(Behaviour* owner);
    bool isInvoking(Behaviour* owner, std::string_view name) const;

    // Called by the awaitables while a routine suspends.
    void scheduleAt(double due, std::coroutine_handle<> h, RoutineRecord* rec);
    void scheduleNextFrame(std::coroutine_handle<> h, RoutineRecord* rec);
    void scheduleWhen(std::function<bool()> pred, std::coroutine_handle<> h, RoutineRecord* rec);

    // Runs everything due at the engine's current scaled time.
    void run();

    // Entries waiting in the time-ordered queue, stopped ones included until they are cleared.
    size_t queuedCount() const { return timed_.size(); }

  private:
    struct Timed {
        double due;
        uint64_t seq;
        uint64_t recordId;  // routine or invoke id
        bool isInvoke;
        int64_t frame;  // frame in which it was queued; never resumed in that same frame
        std::coroutine_handle<> handle;
        bool operator>(const Timed& o) const { return due != o.due ? due > o.due : seq > o.seq; }
    };
    struct Polled {
        uint64_t recordId;
        int64_t frame;
        std::function<bool()> pred;  // empty: next frame
        std::coroutine_handle<> handle;
    };
    struct InvokeRecord {
        uint64_t id;
        Behaviour* owner;
        std::string name;
        double period;
        std::function<void()> fn;
    };

    void resume(RoutineRecord& rec, std::coroutine_handle<> h);
    bool live(const Timed& e) const;
    void dropStopped();
    void finish(uint64_t id);
    void callInvoke(uint64_t id, double due);
    double now() const;
    int64_t frame() const;

    Engine& engine_;
    uint64_t nextId_ = 1;
    uint64_t seq_ = 0;
    size_t stopped_ = 0;  // queue entries whose routine or call has gone
    std::priority_queue<Timed, std::vector<Timed>, std::greater<Timed>> timed_;
    std::vector<Polled> polled_;
    std::vector<Polled> pollSpare_;
    std::unordered_map<uint64_t, RoutineRecord> records_;
    std::unordered_map<uint64_t, InvokeRecord> invokes_;
};

}  // namespace engine
