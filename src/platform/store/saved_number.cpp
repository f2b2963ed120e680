/*
 * Pulls numbers read from a SaveStore back into the range their caller allows. Both loaders fetch
 * the raw variant with Get, fall back to the caller's default when the key is absent or holds
 * another kind, and pass a stored number through ClampSaved. The store is const here, so the
 * caller gets the corrected value while the saved entry keeps the old one.
 */
#include "platform/store/saved_number.h"

#include <algorithm>
#include <cmath>
#include <variant>

#include "platform/store/store_base.h"
#include "platform/store/store_value.h"

namespace vk {

std::int32_t ClampSaved(std::int32_t value, SavedIntRange range) {
    // std::clamp needs ordered bounds, so a reversed range collapses to min: min 10 with max 5
    // makes hi 10.
    const std::int32_t hi = std::max(range.min, range.max);
    std::int32_t v = std::clamp(value, range.min, hi);
    // With min 100 and step 500, 700 becomes 500, but 300 would become 0, below min, and so stays
    // 300.
    if (range.step > 1) {
        // Down to a whole step, staying inside the range (the range's bounds need not be steps).
        const std::int64_t stepped = (std::int64_t{v} / range.step) * range.step;
        v = static_cast<std::int32_t>(stepped >= range.min ? stepped : v);
    }
    return v;
}

float ClampSaved(float value, SavedFloatRange range) {
    const float hi = std::max(range.min, range.max);
    // NaN and the infinities take the allowed value nearest zero: min 5 gives 5.
    if (!std::isfinite(value)) return std::clamp(0.0f, range.min, hi);
    float v = std::clamp(value, range.min, hi);
    if (range.whole) v = std::floor(v);
    return v;
}

std::int32_t LoadCheckedInt(const SaveStore& store, const std::string& key, std::int32_t def,
                            SavedIntRange range, const SavedNumberWarning& warn) {
    const std::optional<StoreValue> v = store.Get(key);
    const auto* stored = v ? std::get_if<std::int32_t>(&*v) : nullptr;
    if (!stored) return def;
    const std::int32_t clamped = ClampSaved(*stored, range);
    if (clamped != *stored && warn) {
        warn(key + " holds " + std::to_string(*stored) + "; counting it as " +
             std::to_string(clamped) + ".");
    }
    return clamped;
}

float LoadCheckedFloat(const SaveStore& store, const std::string& key, float def,
                       SavedFloatRange range, const SavedNumberWarning& warn) {
    const std::optional<StoreValue> v = store.Get(key);
    const auto* stored = v ? std::get_if<float>(&*v) : nullptr;
    if (!stored) return def;
    const float clamped = ClampSaved(*stored, range);
    // Bit-level: a NaN never equals itself, and -0 reads as 0 silently.
    if (!(clamped == *stored) && warn) {
        warn(key + " holds " + FormatFloat(*stored) + "; counting it as " + FormatFloat(clamped) +
             ".");
    }
    return clamped;
}

}  // namespace vk
