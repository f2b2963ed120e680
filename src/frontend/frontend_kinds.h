#pragma once

namespace vk {

// Describes the front end's component kinds (splash, menu, loading scene, settings, music,
// fader) so content can name them.
void RegisterFrontendKinds();

}  // namespace vk
