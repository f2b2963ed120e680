#pragma once

#include "platform/physics/shapes.h"

namespace vk {

// Whether two solids share a point; touching counts.
bool ShapesOverlap(const WorldShape& a, const WorldShape& b);
bool BoxesOverlap(const OrientedBox& a, const OrientedBox& b);

}  // namespace vk
