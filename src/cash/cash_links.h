#pragma once

#include <string_view>

namespace vk {
class GameObject;
}  // namespace vk

namespace vk::cash {

// Small null-safe steps the cash components take on scene objects they may not have.

void SetShown(GameObject* object, bool shown);

// Whole-dollar sums that stop at the int range instead of overflowing.
int SaturatingAdd(int a, int b);
// amount * percent / 100, remainder dropped, computed without overflow.
int PercentOf(int amount, int percent);

}  // namespace vk::cash
