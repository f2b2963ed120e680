#pragma once

#include <atomic>
#include <cstdint>
#include <typeinfo>

namespace vk::component_kinds {

// Numbers for the C++ types components are made as, the same all through the process (and for
// every thread), so "is a component of this type a T" is answered by a cast once per pair of
// types instead of once per component looked at.
inline constexpr std::uint32_t kSlots = 1024;

// The number of `type`, from 1; 0 once the table is full (nothing is remembered then).
std::uint32_t SlotOf(const std::type_info& type);

// The type each number stands for (null where none yet).
extern std::atomic<const std::type_info*> types[kSlots];

// Per T and type number: 0 not known yet, 1 a T, 2 not a T.
template <class T>
inline std::atomic<std::int8_t> isA[kSlots];

}  // namespace vk::component_kinds
