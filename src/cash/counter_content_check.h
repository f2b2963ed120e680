#pragma once

#include <filesystem>
#include <vector>

#include "platform/content/scene_files.h"

namespace vk {

// What the generic scene loader cannot judge about cash counters, checked on the scene's files
// before anything is made:
// - limits, raises, prices, levels and timers that are negative or zero where that breaks the
//   drawer (MoneyLimit and Increase_Value at least 1, MaxMoneyLimit not below MoneyLimit,
//   Dummy_unlimited_amount not below MaxMoneyLimit, RewardTime above 0, no negative price,
//   level or money);
// - a Department left to its default, so every drawer says what it is;
// - a second vault or generated-cash table;
// - saved keys (money, limit, lock, raise price, hire) that are empty or used twice, by one
//   counter or by two: two drawers on one key would overwrite each other's money;
// - a counter inside a template, whose every copy would share the same keys.
// Throws ContentError naming the file and the JSON path of the first problem. Problems of form
// (unknown kinds, fields, wrong value kinds, unknown department names) throw the loader's own
// error, read the same way.
void CheckCounterContent(const std::vector<SceneFile>& files);

// The same for a scene file and everything it includes.
void CheckCounterContent(const std::filesystem::path& contentRoot,
                         const std::filesystem::path& file);

}  // namespace vk
