#pragma once

#include "platform/core/reflect.h"
#include "platform/ui/ui_enums.h"

namespace vk {

// A widget's place on the screen, in units of the 1920x1080 reference canvas (see
// ui_layout.h for how they become pixels). `x`, `y` move the pivot away from the anchor
// point, y down. With Stretch the widget covers its parent, centred on the parent's centre
// moved by (x, y), its size the parent's plus (width, height): 0, 0 covers the parent and
// -40, -40 leaves a 20-unit margin all round.
class UIRect final : public Component {
    VK_COMPONENT(UIRect)
  public:
    float x = 0.0f;
    float y = 0.0f;
    float width = 100.0f;
    float height = 100.0f;
    UIAnchor anchor = UIAnchor::Center;
    // Among siblings, higher draws later (on top); equal ones keep their child order.
    int sortOrder = 0;

    static void Reflect(TypeBuilder<UIRect>& t) {
        RegisterUIEnums();
        t.field("x", &UIRect::x)
            .field("y", &UIRect::y)
            .field("width", &UIRect::width)
            .field("height", &UIRect::height)
            .field("anchor", &UIRect::anchor)
            .field("sortOrder", &UIRect::sortOrder);
    }
};

}  // namespace vk
