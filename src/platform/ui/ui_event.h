#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace vk {

using ListenerId = std::uint64_t;

// A widget's listener list ("onClick"). Two kinds of listeners:
//   - persistent calls come with the scene (content bindings) and always run first;
//   - runtime listeners are what game code adds, removes and replaces.
// RemoveAllListeners clears the runtime listeners only, so a button keeps the wiring the
// scene gave it, as in common engines.
//
// A listener may add or remove listeners (its own list's or any other) while the list runs:
// one removed before its turn is not called, one added is first called by the next Invoke.
// The event itself must outlive its Invoke; widgets are freed only at the end of a frame.
template <class... Args>
class BasicUIEvent {
  public:
    using Fn = std::function<void(Args...)>;

    // An empty function is refused (0), as calling it would throw.
    ListenerId AddListener(Fn fn) {
        if (!fn) return 0;
        const ListenerId id = nextId_++;
        runtime_.push_back({id, std::make_shared<const Fn>(std::move(fn))});
        return id;
    }

    bool RemoveListener(ListenerId id) {
        for (auto& e : runtime_) {
            if (e.id == id && e.fn) {
                e.fn.reset();
                Compact();
                return true;
            }
        }
        return false;
    }

    void RemoveAllListeners() {
        for (auto& e : runtime_) e.fn.reset();
        Compact();
    }

    // The runtime list becomes just `fn`; persistent calls stay.
    ListenerId ReplaceListeners(Fn fn) {
        RemoveAllListeners();
        return AddListener(std::move(fn));
    }

    std::size_t ListenerCount() const { return Live(runtime_); }

    // For scene bindings only; they cannot be removed by game code.
    void AddPersistent(Fn fn) {
        if (fn) persistent_.push_back({0, std::make_shared<const Fn>(std::move(fn))});
    }
    std::size_t PersistentCount() const { return Live(persistent_); }

    void Invoke(Args... args) {
        ++depth_;
        Run(persistent_, args...);
        Run(runtime_, args...);
        --depth_;
        Compact();
    }

  private:
    struct Entry {
        ListenerId id = 0;
        std::shared_ptr<const Fn> fn;  // null once removed
    };

    // Removed entries are only marked while the list runs, so the running loop's indices stay
    // valid; they are dropped once no Invoke is in progress.
    void Compact() {
        if (depth_ == 0) std::erase_if(runtime_, [](const Entry& e) { return !e.fn; });
    }

    static void Run(std::vector<Entry>& list, Args... args) {
        const std::size_t count = list.size();  // listeners added now wait for the next Invoke
        for (std::size_t i = 0; i < count; ++i) {
            // Hold the function: the listener may remove itself or grow the list.
            std::shared_ptr<const Fn> fn = list[i].fn;
            if (fn) (*fn)(args...);
        }
    }

    static std::size_t Live(const std::vector<Entry>& list) {
        std::size_t n = 0;
        for (const auto& e : list) n += e.fn ? 1 : 0;
        return n;
    }

    std::vector<Entry> persistent_;
    std::vector<Entry> runtime_;
    ListenerId nextId_ = 1;
    int depth_ = 0;
};

using UIEvent = BasicUIEvent<>;
using UIValueEvent = BasicUIEvent<float>;

}  // namespace vk
