/*
 * Keeps an image's fill amount within range.
 */
#include "platform/ui/image.h"

#include <algorithm>
#include <cmath>

#include "platform/base/log.h"

namespace vk {

void Image::SetFillAmount(float amount) {
    // Checked first because std::clamp would hand a NaN straight back.
    if (std::isnan(amount)) {
        log().Warning("Image " + gameObject().Path() + ": fill amount NaN ignored.");
        return;
    }
    fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
}

}  // namespace vk
