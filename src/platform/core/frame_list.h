#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vk {

class Component;

// The components one frame step visits (those with an Update, or a LateUpdate), kept in the
// order they joined the scene so the step runs them as a walk of every component would. Entries
// are added as components become due and are dropped lazily: the step still checks each one, and
// Prune clears out those no longer due. Adding while a walk is under way keeps the walk's place.
class FrameList {
  public:
    // `order` is the component's place among all of the scene's components, rising.
    void Add(Component* c, std::uint64_t order);
    // Visits, in order, every entry joined before `orderLimit`; `visit` may add to the list.
    template <class F>
    void Run(std::uint64_t orderLimit, F&& visit) {
        running_ = true;
        for (next_ = 0; next_ < entries_.size();) {
            const Entry e = entries_[next_++];
            if (e.order >= orderLimit) break;
            visit(e.component);
        }
        running_ = false;
    }
    // Drops the entries `gone` says are no longer due (it is told each one once).
    template <class Pred>
    void Prune(Pred&& gone) {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            if (gone(entries_[i].component)) {
                if (running_ && i < next_) --next_;
                continue;
            }
            entries_[kept++] = entries_[i];
        }
        entries_.resize(kept);
    }
    std::size_t size() const { return entries_.size(); }

  private:
    struct Entry {
        std::uint64_t order;
        Component* component;
    };
    std::vector<Entry> entries_;
    std::size_t next_ = 0;  // while a walk runs: the index it visits next
    bool running_ = false;
};

}  // namespace vk
