#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace vk {

// A step of the bot's play written as straight-line code: it runs between frames, waits for
// the next frame with `co_await ticker.NextFrame()`, and awaits sub-steps with `co_await`.
// A step ends with true (done) or false (could not). The bot drives one root step: it resumes
// whichever step waits for a frame, once per frame. Destroying a step destroys the sub-step it
// is waiting on.
//
// Write every await as a statement of its own (`co_await X;` or `const bool ok = co_await X;`):
// GCC 12 miscompiles an await inside an if condition in a loop (the step never resumes, or
// the program traps).
class [[nodiscard]] BotTask {
  public:
    struct promise_type {
        bool result = false;
        std::coroutine_handle<> continuation;

        BotTask get_return_object() {
            return BotTask(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct Final {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                if (auto c = h.promise().continuation) return c;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        Final final_suspend() noexcept { return {}; }
        void return_value(bool value) { result = value; }
        // The bot's steps do not throw; a throw is a bug and ends the program at once.
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    BotTask() = default;
    explicit BotTask(Handle h) : handle_(h) {}
    BotTask(BotTask&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    BotTask& operator=(BotTask&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    BotTask(const BotTask&) = delete;
    BotTask& operator=(const BotTask&) = delete;
    ~BotTask() { Reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }
    bool result() const { return handle_ && handle_.done() && handle_.promise().result; }

    // Runs the step until it first waits for a frame (a root step).
    void Start() {
        if (handle_ && !handle_.done()) handle_.resume();
    }

    // Awaiting a sub-step runs it at once and resumes the awaiting step when it ends.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept {
        handle_.promise().continuation = parent;
        return handle_;
    }
    bool await_resume() const noexcept { return handle_ && handle_.promise().result; }

  private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// The bot's frame clock: whichever step waits here is resumed at the next Tick.
class BotTicker {
  public:
    struct Awaiter {
        BotTicker& ticker;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> h) noexcept { ticker.waiting_ = h; }
        void await_resume() const noexcept {}
    };
    Awaiter NextFrame() { return Awaiter{*this}; }

    // Resumes the waiting step; false when nothing waits (the root step ended).
    bool Tick() {
        auto h = std::exchange(waiting_, {});
        if (!h) return false;
        h.resume();
        return true;
    }
    // Forgets the waiting step (its owner destroys it).
    void Drop() { waiting_ = {}; }

  private:
    std::coroutine_handle<> waiting_;
};

}  // namespace vk
