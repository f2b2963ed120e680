#pragma once

#include <string>

#include "platform/core/reflect.h"
#include "platform/ui/ui_enums.h"

namespace vk {

// A label. The client lays the text out inside the object's UIRect; the font size is in
// reference-canvas units and scales with the canvas.
class Text : public Component {
    VK_COMPONENT(Text)
  public:
    std::string text;
    int fontSize = 32;
    Vec3 color = Vec3(1.0f);
    float alpha = 1.0f;
    TextAlign alignment = TextAlign::Left;
    bool bold = false;

    static void Reflect(TypeBuilder<Text>& t) {
        RegisterUIEnums();
        t.field("text", &Text::text)
            .field("fontSize", &Text::fontSize)
            .field("color", &Text::color)
            .field("alpha", &Text::alpha)
            .field("alignment", &Text::alignment)
            .field("bold", &Text::bold);
    }
};

}  // namespace vk
