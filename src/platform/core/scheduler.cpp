/*
 * Steps coroutines and timed callbacks from one vector of entries, which an index finds by id.
 * Awaiting one of the wait builders stores a WaitState in the routine's promise; each Tick then
 * asks Due about it and lets Resume run the entry. Code run from here may start or stop entries,
 * so during a pass stopping only marks them, and Compact frees them and closes the gaps
 * afterwards. Positions therefore change, but ids come from a rising counter, so an old id finds
 * nothing rather than some other entry.
 */
#include "platform/core/scheduler.h"

#include <cstdio>
#include <exception>

namespace vk {
namespace {
// Waits a hair early so fixed 1/60 s frames do not miss a due time by rounding.
constexpr double kTimeSlack = 1e-6;
}  // namespace

void Routine::promise_type::unhandled_exception() {
    // Game logic does not throw; an exception escaping a routine is a programming error.
    std::fputs("fatal: exception escaped a routine\n", stderr);
    std::terminate();
}

bool RoutineHandle::IsRunning() const {
    // Ids start at 1, so an id of 0 names no entry.
    return scheduler_ && id_ && scheduler_->IsRunning(id_);
}

void RoutineHandle::Stop() {
    if (scheduler_ && id_) scheduler_->Stop(id_);
}

void detail::WaitAwaiter::await_suspend(Routine::Handle h) noexcept {
    Scheduler* s = h.promise().scheduler;
    WaitState w = std::move(state);
    if (s) {
        // Until here `until` holds a length of time; adding the clock turns it into a due time.
        // WaitForSeconds(2) awaited at time 10 gives 12, so the wait counts from the co_await and
        // not from when the awaiter was built.
        if (w.kind == WaitState::Kind::Seconds) w.until += s->clock().time();
        if (w.kind == WaitState::Kind::RealSeconds) w.until += s->clock().unscaledTime();
    }
    h.promise().wait = std::move(w);
}

detail::WaitAwaiter WaitForSeconds(float seconds) {
    WaitState w;
    w.kind = WaitState::Kind::Seconds;
    w.until = seconds;
    return {std::move(w)};
}

detail::WaitAwaiter WaitForSecondsRealtime(float seconds) {
    WaitState w;
    w.kind = WaitState::Kind::RealSeconds;
    w.until = seconds;
    return {std::move(w)};
}

detail::WaitAwaiter NextFrame() {
    WaitState w;
    w.kind = WaitState::Kind::NextFrame;
    return {std::move(w)};
}

detail::WaitAwaiter WaitUntil(std::function<bool()> predicate) {
    WaitState w;
    w.kind = WaitState::Kind::Until;
    w.predicate = std::move(predicate);
    return {std::move(w)};
}

detail::WaitAwaiter WaitFor(const RoutineHandle& other) {
    WaitState w;
    w.kind = WaitState::Kind::Routine;
    // Only the id is kept, so the other routine may end and be freed while this one waits; an id
    // that is no longer found counts as finished.
    w.routineId = other.id();
    return {std::move(w)};
}

Scheduler::~Scheduler() {
    for (auto& e : entries_) {
        // A coroutine handle does not free its frame by itself, so routines still suspended are
        // destroyed here.
        if (e.routine) e.routine.destroy();
    }
}

RoutineHandle Scheduler::Start(const void* owner, Routine routine, std::string name) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    // Must be set before the first Resume, because await_suspend reads the scheduler's clock
    // through the promise.
    h.promise().scheduler = this;
    Entry e;
    e.id = nextId_++;
    e.owner = owner;
    e.name = std::move(name);
    e.routine = h;
    e.startedFrame = clock_.frameCount();
    // Copied out because `e` is moved into the vector, and the first run below may add, move or
    // free entries before the handle is returned.
    const std::uint64_t id = e.id;
    index_[id] = entries_.size();
    entries_.push_back(std::move(e));
    ++live_;
    Resume(entries_.size() - 1);
    return {this, id};
}

RoutineHandle Scheduler::Delay(const void* owner, float delay, std::function<void()> fn,
                               std::string name, float repeat) {
    Entry e;
    e.id = nextId_++;
    e.owner = owner;
    e.name = std::move(name);
    e.call = std::move(fn);
    // A negative delay counts as zero. Even then the call waits for a later frame, since Due also
    // compares startedFrame.
    e.callAt = clock_.time() + static_cast<double>(delay < 0.0f ? 0.0f : delay);
    e.repeat = repeat;
    e.startedFrame = clock_.frameCount();
    const std::uint64_t id = e.id;
    index_[id] = entries_.size();
    entries_.push_back(std::move(e));
    ++live_;
    return {this, id};
}

Scheduler::Entry* Scheduler::FindEntry(std::uint64_t id) {
    auto it = index_.find(id);
    if (it == index_.end()) return nullptr;
    Entry& e = entries_[it->second];
    return e.dead ? nullptr : &e;
}

const Scheduler::Entry* Scheduler::FindEntry(std::uint64_t id) const {
    auto it = index_.find(id);
    if (it == index_.end()) return nullptr;
    const Entry& e = entries_[it->second];
    return e.dead ? nullptr : &e;
}

void Scheduler::Kill(Entry& e) {
    if (!MarkDead(e)) return;
    // Compacting now would shift entries under a running Tick, or free the frame of a coroutine
    // that is still executing. In those cases Tick or Resume compacts later.
    if (!ticking_ && !e.running) Compact();
}

bool Scheduler::MarkDead(Entry& e) {
    if (e.dead) return false;
    e.dead = true;
    --live_;
    needsCompact_ = true;
    return true;
}

// Marks every entry `which` picks, then compacts once: compacting inside the pass would move
// the entries under it and skip the one after each kill.
template <class Pick>
void Scheduler::KillWhere(Pick which) {
    for (auto& e : entries_) {
        if (!e.dead && which(e)) MarkDead(e);
    }
    if (needsCompact_ && !ticking_) Compact();
}

void Scheduler::Stop(std::uint64_t id) {
    if (Entry* e = FindEntry(id)) Kill(*e);
}

bool Scheduler::IsRunning(std::uint64_t id) const {
    return FindEntry(id) != nullptr;
}

void Scheduler::StopOwner(const void* owner) {
    KillWhere([owner](const Entry& e) { return e.owner == owner; });
}

void Scheduler::StopOwnerRoutines(const void* owner) {
    // An entry holds either a routine or a call, so testing which one is set tells the two kinds
    // apart.
    KillWhere([owner](const Entry& e) { return e.owner == owner && e.routine; });
}

void Scheduler::StopOwnerCalls(const void* owner) {
    KillWhere([owner](const Entry& e) { return e.owner == owner && e.call; });
}

void Scheduler::StopNamed(const void* owner, const std::string& name) {
    KillWhere([owner, &name](const Entry& e) { return e.owner == owner && e.name == name; });
}

bool Scheduler::HasNamed(const void* owner, const std::string& name) const {
    for (const auto& e : entries_) {
        if (!e.dead && e.owner == owner && e.name == name) return true;
    }
    return false;
}

bool Scheduler::Due(const Entry& e) const {
    if (e.call)
        return clock_.time() + kTimeSlack >= e.callAt && e.startedFrame < clock_.frameCount();
    const WaitState& w = e.routine.promise().wait;
    switch (w.kind) {
        case WaitState::Kind::None:
        case WaitState::Kind::NextFrame:
            return true;
        case WaitState::Kind::Seconds:
            return clock_.time() + kTimeSlack >= w.until;
        case WaitState::Kind::RealSeconds:
            return clock_.unscaledTime() + kTimeSlack >= w.until;
        case WaitState::Kind::Until:
            // An empty predicate counts as met; calling an empty std::function would throw.
            return !w.predicate || w.predicate();
        case WaitState::Kind::Routine:
            // A dead entry already counts as ended. A waiter later in the vector therefore goes on
            // in the same pass in which the other routine finishes, and an earlier one in the next
            // Tick.
            return !IsRunning(w.routineId);
    }
    return true;
}

void Scheduler::Resume(std::size_t index) {
    Entry& e = entries_[index];
    const std::uint64_t id = e.id;
    if (e.call) {
        // Copy: the call may start or stop entries and so move the vector.
        std::function<void()> fn = e.call;
        if (e.repeat > 0.0f) {
            // Counts from the old due time and not from now, so lateness does not add up: due at
            // 1.0, run at 1.02 and repeating every 0.5, it is next due at 1.5.
            e.callAt += e.repeat;
        } else {
            // Killed before it runs, so inside `fn` the call no longer counts as running and
            // HasNamed does not find it.
            Kill(e);
        }
        fn();
        return;
    }
    Routine::Handle h = e.routine;
    e.running = true;
    h.resume();
    // The routine may have moved the vector, so `e` is not used again. The lookup succeeds because
    // Compact keeps entries marked as running.
    Entry& after = entries_[index_.at(id)];
    after.running = false;
    if (h.done() && !after.dead) {
        Kill(after);  // may compact; `after` is not used again
        return;
    }
    // The routine was stopped during its own run outside a Tick. Its frame could not be freed
    // while it executed, so it is freed now.
    if (after.dead && !ticking_) Compact();
}

void Scheduler::Tick() {
    ticking_ = true;
    // Entries added during the pass wait for the next frame.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (entries_[i].dead || entries_[i].running) continue;
        // Start has already run this routine up to its first wait in this frame; without the check
        // a NextFrame wait would end in the same frame.
        if (entries_[i].routine && entries_[i].startedFrame == clock_.frameCount()) continue;
        if (!Due(entries_[i])) continue;
        Resume(i);
    }
    ticking_ = false;
    if (needsCompact_) Compact();
}

void Scheduler::Compact() {
    std::size_t out = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        // A dead entry that is still running stays in place, as destroying a coroutine that is not
        // suspended is undefined.
        if (e.dead && !e.running) {
            index_.erase(e.id);
            if (e.routine) e.routine.destroy();
            continue;
        }
        if (out != i) entries_[out] = std::move(e);
        // Survivors slide down in order and the index follows: with entry 1 of 0, 1, 2 freed,
        // entry 2 moves to position 1.
        index_[entries_[out].id] = out;
        ++out;
    }
    entries_.resize(out);
    needsCompact_ = false;
}

}  // namespace vk
