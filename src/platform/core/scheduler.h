#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/routine.h"

namespace vk {

// Runs routines and delayed calls on one clock. Entries belong to an owner (a component, or
// nullptr for the scene itself) and die with it. Stopping is safe from anywhere, even from
// inside the routine being stopped: the entry is marked and freed after the frame's pass.
class Scheduler {
  public:
    explicit Scheduler(const Clock& clock) : clock_(clock) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Runs the routine until its first wait, as starting a routine does.
    RoutineHandle Start(const void* owner, Routine routine, std::string name = {});
    // Calls `fn` after `delay` seconds of scaled time; then every `repeat` seconds if > 0.
    RoutineHandle Delay(const void* owner, float delay, std::function<void()> fn,
                        std::string name = {}, float repeat = 0.0f);

    void Stop(std::uint64_t id);
    bool IsRunning(std::uint64_t id) const;
    void StopOwner(const void* owner);
    void StopOwnerRoutines(const void* owner);  // routines only, delayed calls stay
    void StopOwnerCalls(const void* owner);     // delayed calls only
    void StopNamed(const void* owner, const std::string& name);
    bool HasNamed(const void* owner, const std::string& name) const;
    std::size_t ActiveCount() const { return live_; }

    // Resumes every routine and call that is due this frame.
    void Tick();

    const Clock& clock() const { return clock_; }

  private:
    friend struct detail::WaitAwaiter;
    struct Entry {
        std::uint64_t id = 0;
        const void* owner = nullptr;
        std::string name;
        Routine::Handle routine;
        std::function<void()> call;
        double callAt = 0.0;
        float repeat = 0.0f;
        bool dead = false;
        bool running = false;
        std::int64_t startedFrame = 0;
    };

    bool Due(const Entry& e) const;
    void Resume(std::size_t index);
    void Compact();
    Entry* FindEntry(std::uint64_t id);
    const Entry* FindEntry(std::uint64_t id) const;
    void Kill(Entry& e);
    // Marks without compacting; false when it was dead already.
    bool MarkDead(Entry& e);
    template <class Pick>
    void KillWhere(Pick which);

    const Clock& clock_;
    std::vector<Entry> entries_;
    std::unordered_map<std::uint64_t, std::size_t> index_;
    std::uint64_t nextId_ = 1;
    std::size_t live_ = 0;
    bool ticking_ = false;
    bool needsCompact_ = false;
};

}  // namespace vk
