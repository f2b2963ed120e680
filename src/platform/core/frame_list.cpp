#include "platform/core/frame_list.h"

#include <algorithm>

namespace vk {

void FrameList::Add(Component* c, std::uint64_t order) {
    auto at = std::lower_bound(entries_.begin(), entries_.end(), order,
                               [](const Entry& e, std::uint64_t o) { return e.order < o; });
    const auto index = static_cast<std::size_t>(at - entries_.begin());
    entries_.insert(at, Entry{order, c});
    // An entry slipped in before the walk's next one moves the walk along with it: nothing is
    // visited twice, and an entry after the one being visited is still visited this frame.
    if (running_ && index < next_) ++next_;
}

}  // namespace vk
