#pragma once

#include <array>
#include <functional>

#include "customers/interactable.h"

namespace vk {

// What the action button does at an interaction point, one row per task. The subsystem that
// owns a task registers its row from its own folder (the doors, the desks, the machines...);
// a task whose part a build does not have yet has no handler and does nothing.
class InteractionTasks {
  public:
    using Handler = std::function<void(Interactable&)>;
    struct Row {
        Handler run;
        bool hidesActionButton = false;  // the button goes away once the task ran
    };

    static InteractionTasks& Get();

    // A later registration of the same task replaces the earlier one.
    void Register(task which, Handler run, bool hidesActionButton);
    // The row of a task; an empty row when none is registered.
    const Row& Of(task which) const;

  private:
    static constexpr std::size_t kTasks = static_cast<std::size_t>(task::StockLaptop) + 1;
    std::array<Row, kTasks> rows_{};
};

}  // namespace vk
