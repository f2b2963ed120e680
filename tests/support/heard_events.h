#pragma once

// Records every event of one type a scene publishes, for tests that check who tells what.

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/scene.h"

namespace vk {

template <class E>
class Heard {
  public:
    // `probe` runs at the moment of each event, so a test can read the game as it was then.
    explicit Heard(Scene& scene, std::function<void(const E&)> probe = {})
        : events_(std::make_shared<std::vector<E>>()) {
        scene.events().Subscribe<E>(nullptr, [events = events_, probe](const E& e) {
            events->push_back(e);
            if (probe) probe(e);
        });
    }
    const std::vector<E>& events() const { return *events_; }
    std::size_t count() const { return events_->size(); }
    void clear() { events_->clear(); }

  private:
    // Shared: the subscription lives as long as the scene, which may outlive this recorder.
    std::shared_ptr<std::vector<E>> events_;
};

}  // namespace vk
