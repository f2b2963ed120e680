#pragma once

#include <cstddef>
#include <vector>

namespace vk {

// The state changes of one button or pointer that arrived between two frames, released to the
// frames one edge at a time: a press and release that both land before a frame are seen as a
// pressed frame and then a released frame, never as nothing. `S` is a sample with a `down`
// flag; samples that do not change the state (pointer moves) merge into the latest one.
template <class S>
class EdgeQueue {
  public:
    // Keeps at most this many edges waiting, so a client that toggles faster than the frames
    // cannot build up lag: the oldest complete press-and-release goes first.
    static constexpr std::size_t kMaxEdges = 2;

    // `visible` is the state the current frame shows.
    void Push(const S& s, bool visible) {
        const bool last = pending_.empty() ? visible : pending_.back().down;
        if (!pending_.empty() && pending_.back().down == s.down) {
            pending_.back() = s;
            return;
        }
        pending_.push_back(s);
        if (s.down == last) return;  // a move at the visible state
        if (Edges(visible) > kMaxEdges) {
            const std::size_t first = pending_.front().down == visible ? 1 : 0;
            pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(first),
                           pending_.begin() + static_cast<std::ptrdiff_t>(first + 2));
        }
    }

    // What the next frame shows: the latest sample up to and including the first edge, and
    // whether there was an edge. Samples after the edge wait for later frames.
    struct Taken {
        bool any = false;
        bool edge = false;
        S sample{};
    };
    Taken Take(bool visible) {
        Taken t;
        std::size_t i = 0;
        while (i < pending_.size() && pending_[i].down == visible) t.sample = pending_[i++];
        if (i < pending_.size()) {
            t.sample = pending_[i++];
            t.edge = true;
        }
        t.any = i > 0;
        pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(i));
        return t;
    }

    bool empty() const { return pending_.empty(); }

  private:
    std::size_t Edges(bool visible) const {
        std::size_t n = 0;
        bool state = visible;
        for (const S& s : pending_) {
            if (s.down != state) ++n;
            state = s.down;
        }
        return n;
    }

    std::vector<S> pending_;
};

}  // namespace vk
