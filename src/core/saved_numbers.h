#pragma once

#include <cstdint>
#include <limits>
#include <span>
#include <string>

#include "platform/store/saved_number.h"

namespace vk {

class Component;
class Scene;
class SaveStore;

// What the game can hold, by what a saved number means.
namespace saved {
inline constexpr std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();
inline constexpr SavedIntRange kMoney{0, kIntMax};  // dollars: drawers, totals, debts, prices
inline constexpr SavedIntRange kCount{0, kIntMax};  // customers, steps, indices, diamonds
inline constexpr SavedIntRange kDay{1, kIntMax};
inline constexpr SavedIntRange kLevel{1, kIntMax};
inline constexpr SavedIntRange kWatchCount{0, 2};
// The cash total: whole dollars a float holds exactly (up to 2^24).
inline constexpr SavedFloatRange kCashTotal{0.0f, 16777216.0f, true};
inline constexpr SavedFloatRange kPoints{0.0f, std::numeric_limits<float>::max(), false};
// The camera's turn rate, as far as the settings slider reaches.
inline constexpr SavedFloatRange kSensitivity{3.0f, 9.0f, false};
}  // namespace saved

// A saved number under a fixed key, and what it may hold. Keys an object takes from the
// scene (a drawer's "VaultMoney") are read with their owner's range instead.
struct SavedIntKey {
    const char* key;
    SavedIntRange range;
};
struct SavedFloatKey {
    const char* key;
    SavedFloatRange range;
};
std::span<const SavedIntKey> SavedIntKeys();
std::span<const SavedFloatKey> SavedFloatKeys();
// The range of a fixed key; nullptr for keys the table does not know.
const SavedIntRange* FindSavedIntRange(std::string_view key);
const SavedFloatRange* FindSavedFloatRange(std::string_view key);

// The one path every saved number is read through: clamped to its range, and a clamp is
// logged once per key and scene. The short forms take the range from the table above (a
// key missing from it is a programming error, logged, and read unchecked).
std::int32_t LoadSavedInt(Scene& scene, const SaveStore& store, const std::string& key,
                          std::int32_t def, SavedIntRange range);
float LoadSavedFloat(Scene& scene, const SaveStore& store, const std::string& key, float def,
                     SavedFloatRange range);
std::int32_t LoadSavedInt(Scene& scene, const SaveStore& store, const std::string& key,
                          std::int32_t def);
float LoadSavedFloat(Scene& scene, const SaveStore& store, const std::string& key, float def);

// Through a component's scene and store; `def` when the game runs without a store. A clamped
// value is written back (not flushed), so the save agrees with what the game holds.
std::int32_t LoadSavedInt(const Component& c, const std::string& key, std::int32_t def,
                          SavedIntRange range);
std::int32_t LoadSavedInt(const Component& c, const std::string& key, std::int32_t def);
float LoadSavedFloat(const Component& c, const std::string& key, float def, SavedFloatRange range);
float LoadSavedFloat(const Component& c, const std::string& key, float def);

// A counter that only grows: `value + by`, stopping at the largest int with one warning per
// `what` and scene instead of overflowing.
std::int32_t GrowCounter(Scene& scene, std::int32_t value, std::int32_t by, const char* what);

}  // namespace vk
