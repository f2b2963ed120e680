/*
 * Keeps one table for the whole process, indexed by the numeric value of a task. Register fills a
 * row and Of reads it, so a task looked up before its registration gives a row without a handler.
 */
#include "customers/interaction_tasks.h"

#include "platform/base/log.h"

namespace vk {

InteractionTasks& InteractionTasks::Get() {
    static InteractionTasks table;
    return table;
}

void InteractionTasks::Register(task which, Handler run, bool hidesActionButton) {
    const auto i = static_cast<std::size_t>(which);
    // The table ends at StockLaptop, so a task added after it in the enum is dropped here until
    // kTasks grows.
    if (i >= kTasks) return;
    rows_[i] = Row{std::move(run), hidesActionButton};
}

const InteractionTasks::Row& InteractionTasks::Of(task which) const {
    // Static because a reference to it is returned and has to outlive the call.
    static const Row none{};
    const auto i = static_cast<std::size_t>(which);
    return i < kTasks ? rows_[i] : none;
}

}  // namespace vk
