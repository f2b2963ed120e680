#pragma once

#include "platform/core/reflect.h"

namespace vk {

// Marks a full panel (a menu, a dialog) and gives it its background. A modal panel catches
// every touch on its rectangle, so nothing behind it can be pressed.
class Panel : public Component {
    VK_COMPONENT(Panel)
  public:
    Vec3 color = Vec3(0.0f);
    float alpha = 0.8f;
    bool modal = false;

    static void Reflect(TypeBuilder<Panel>& t) {
        t.field("color", &Panel::color).field("alpha", &Panel::alpha).field("modal", &Panel::modal);
    }
};

}  // namespace vk
