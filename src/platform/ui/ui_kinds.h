#pragma once

namespace vk {

// Describes every UI component kind to the registry, so content can name them before any
// code has touched them. The engine calls this once at start-up; calling again is harmless.
void RegisterUIComponents();

}  // namespace vk
