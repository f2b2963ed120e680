#include "platform/media/media_kinds.h"

#include "platform/media/animator.h"
#include "platform/media/audio_source.h"

namespace vk {

void RegisterMediaComponents() {
    TypeOf<Animator>();
    TypeOf<AudioSource>();
}

}  // namespace vk
