#pragma once

#include <atomic>
#include <cstddef>

namespace vk {

namespace type_slot_detail {
inline std::atomic<std::size_t> next{0};
}

// A small number of T's own, the same all through the process: an index for per-type tables
// that a type's name would otherwise have to be hashed for.
template <class T>
std::size_t TypeSlot() {
    static const std::size_t slot = type_slot_detail::next.fetch_add(1, std::memory_order_relaxed);
    return slot;
}

}  // namespace vk
