/*
 * Pairs each WorldText field with its reflected name, including the mirror object list and the
 * labels beside it.
 */
#include "platform/media/world_text.h"

namespace vk {

void WorldText::Reflect(TypeBuilder<WorldText>& t) {
    t.field("text", &WorldText::text)
        .field("size", &WorldText::size)
        .field("offset", &WorldText::offset)
        .field("color", &WorldText::color)
        .field("mirror", &WorldText::mirror)
        .field("labels", &WorldText::labels);
}

}  // namespace vk
