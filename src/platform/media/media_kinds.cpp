/*
 * Calls TypeOf for each media component type; a kind left out here is not described by this
 * start-up call.
 */
#include "platform/media/media_kinds.h"

#include "platform/media/animator.h"
#include "platform/media/audio_source.h"
#include "platform/media/look.h"
#include "platform/media/world_text.h"

namespace vk {

void RegisterMediaComponents() {
    TypeOf<Animator>();
    TypeOf<AudioSource>();
    TypeOf<Look>();
    TypeOf<Outline>();
    TypeOf<Indicator>();
    TypeOf<WorldText>();
}

}  // namespace vk
