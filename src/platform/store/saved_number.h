#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <string>

namespace vk {

class SaveStore;

// What a saved whole number may be: within [min, max] and, when step > 1, a whole multiple
// of step (a stack of 500-dollar bundles). A value outside is clamped, then rounded down to
// the step.
struct SavedIntRange {
    std::int32_t min = std::numeric_limits<std::int32_t>::min();
    std::int32_t max = std::numeric_limits<std::int32_t>::max();
    std::int32_t step = 1;
};

// What a saved float may be: finite, within [min, max], and whole when `whole` (dollars).
// A non-finite value reads as `min` clamped to 0 (never a huge value by accident).
struct SavedFloatRange {
    float min = -std::numeric_limits<float>::max();
    float max = std::numeric_limits<float>::max();
    bool whole = false;
};

std::int32_t ClampSaved(std::int32_t value, SavedIntRange range);
float ClampSaved(float value, SavedFloatRange range);

// Called with one line when a stored value had to be clamped.
using SavedNumberWarning = std::function<void(const std::string& line)>;

// Reads a number the way every saved number is read: a missing key (or one of another kind)
// gives `def` unchanged; a stored value outside its range comes back clamped and `warn`
// hears "KEY holds V; counting it as C.".
std::int32_t LoadCheckedInt(const SaveStore& store, const std::string& key, std::int32_t def,
                            SavedIntRange range, const SavedNumberWarning& warn);
float LoadCheckedFloat(const SaveStore& store, const std::string& key, float def,
                       SavedFloatRange range, const SavedNumberWarning& warn);

}  // namespace vk
