#pragma once

namespace vk {

// Describes the media component kinds (Animator, AudioSource) to the registry, so content can
// name them before any code has touched them. Called once at start-up; calling again is harmless.
void RegisterMediaComponents();

}  // namespace vk
