#include "platform/core/events.h"

#include <algorithm>

#include "platform/core/component.h"

namespace vk {

void EventBus::Deliver(std::vector<Entry>& list, const void* event) {
    ++depth_;
    // Entries added while delivering wait for the next event; the vector may grow, so index it.
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (!list[i].handler || (list[i].owner && list[i].owner->IsDestroyed())) continue;
        const auto handler = list[i].handler;  // a handler may unsubscribe itself
        handler(event);
    }
    --depth_;
    if (depth_ == 0) Compact(list);
}

void EventBus::Compact(std::vector<Entry>& list) {
    std::erase_if(list, [](const Entry& e) { return !e.handler; });
}

void EventBus::Unsubscribe(std::size_t id) {
    for (auto& [type, list] : channels_) {
        for (Entry& e : list)
            if (e.id == id) e.handler = nullptr;
        if (depth_ == 0) Compact(list);
    }
}

void EventBus::DropOwner(const Component* owner) {
    if (!owner) return;
    for (auto& [type, list] : channels_) {
        for (Entry& e : list)
            if (e.owner == owner) e.handler = nullptr;
        if (depth_ == 0) Compact(list);
    }
}

}  // namespace vk
