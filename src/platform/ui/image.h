#pragma once

#include <string>

#include "platform/core/reflect.h"
#include "platform/ui/ui_enums.h"

namespace vk {

// A coloured (optionally sprite-textured) rectangle; with a fill method only `fillAmount`
// of it is drawn (progress bars, radial timers).
class Image : public Component {
    VK_COMPONENT(Image)
  public:
    Vec3 color = Vec3(1.0f);
    float alpha = 1.0f;
    std::string sprite;
    FillMethod fillMethod = FillMethod::None;
    bool raycastTarget = true;

    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1; a NaN is refused with a warning and the amount kept.
    void SetFillAmount(float amount);

    static void Reflect(TypeBuilder<Image>& t) {
        RegisterUIEnums();
        t.field("color", &Image::color)
            .field("alpha", &Image::alpha)
            .property(
                "fillAmount", [](const Image& i) { return i.fillAmount(); },
                [](Image& i, float v) { i.SetFillAmount(v); })
            .field("sprite", &Image::sprite)
            .field("fillMethod", &Image::fillMethod)
            .field("raycastTarget", &Image::raycastTarget)
            .op("SetFillAmount", &Image::SetFillAmount);
    }

  private:
    float fillAmount_ = 1.0f;
};

}  // namespace vk
