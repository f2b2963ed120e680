#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace vk {

class Component;

// Typed events on a scene. An owner publishes a small struct; subscribers it never names get it
// at once, in the order they subscribed. A subscriber whose component has been destroyed is never
// called again, and one that subscribes while an event is being delivered first hears the next one.
class EventBus {
  public:
    EventBus() = default;
    EventBus(const EventBus&) = delete;
    EventBus& operator=(const EventBus&) = delete;

    // `owner` ties the subscription to a component's life; nullptr lives as long as the scene.
    template <class E>
    std::size_t Subscribe(Component* owner, std::function<void(const E&)> handler) {
        auto& list = channels_[std::type_index(typeid(E))];
        const std::size_t id = nextId_++;
        list.push_back(Entry{
            id, owner, [h = std::move(handler)](const void* e) { h(*static_cast<const E*>(e)); }});
        return id;
    }

    template <class E>
    void Publish(const E& event) {
        auto it = channels_.find(std::type_index(typeid(E)));
        if (it == channels_.end()) return;
        Deliver(it->second, &event);
    }

    // How many live subscribers an event has (the day end uses it to know whether anyone answers).
    template <class E>
    std::size_t SubscriberCount() const {
        auto it = channels_.find(std::type_index(typeid(E)));
        if (it == channels_.end()) return 0;
        std::size_t n = 0;
        for (const Entry& e : it->second)
            if (e.handler) ++n;
        return n;
    }

    void Unsubscribe(std::size_t id);
    // Called by the scene when a component is destroyed.
    void DropOwner(const Component* owner);

  private:
    struct Entry {
        std::size_t id;
        const Component* owner;
        std::function<void(const void*)> handler;  // empty once dropped
    };
    void Deliver(std::vector<Entry>& list, const void* event);
    void Compact(std::vector<Entry>& list);

    std::unordered_map<std::type_index, std::vector<Entry>> channels_;
    std::size_t nextId_ = 1;
    int depth_ = 0;  // publishes in progress; entries are only erased at depth 0
};

}  // namespace vk
