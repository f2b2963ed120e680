#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace vk {

class Scheduler;

// What a suspended routine waits for.
struct WaitState {
    enum class Kind { None, Seconds, RealSeconds, NextFrame, Until, Routine };
    Kind kind = Kind::None;
    double until = 0.0;
    std::function<bool()> predicate;
    std::uint64_t routineId = 0;
};

// A timed routine: a C++20 coroutine that the scheduler resumes after its waits.
//   Routine Blink() { while (true) { co_await WaitForSeconds(0.5f); Toggle(); } }
class [[nodiscard]] Routine {
  public:
    struct promise_type {
        Scheduler* scheduler = nullptr;
        WaitState wait;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    Handle Release() { return std::exchange(handle_, {}); }
    explicit operator bool() const { return static_cast<bool>(handle_); }

  private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Stops a routine or a delayed call; an empty handle stops nothing.
class RoutineHandle {
  public:
    RoutineHandle() = default;
    RoutineHandle(Scheduler* s, std::uint64_t id) : scheduler_(s), id_(id) {}

    std::uint64_t id() const { return id_; }
    bool IsRunning() const;
    void Stop();
    explicit operator bool() const { return id_ != 0; }

  private:
    Scheduler* scheduler_ = nullptr;
    std::uint64_t id_ = 0;
};

namespace detail {
struct WaitAwaiter {
    WaitState state;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};
}  // namespace detail

// Waits `seconds` of scaled game time: a time scale of 0 holds it.
detail::WaitAwaiter WaitForSeconds(float seconds);
// Waits real seconds, whatever the time scale.
detail::WaitAwaiter WaitForSecondsRealtime(float seconds);
// Resumes on the next frame.
detail::WaitAwaiter NextFrame();
// Resumes on the first frame the predicate holds (checked once a frame).
detail::WaitAwaiter WaitUntil(std::function<bool()> predicate);
// Resumes once another routine has finished or been stopped.
detail::WaitAwaiter WaitFor(const RoutineHandle& other);

}  // namespace vk
