/*
 * Asking for each kind's type puts it in the registry; the enums go first because the kinds'
 * fields refer to them.
 */
#include "platform/ui/ui_kinds.h"

#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/panel.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"

namespace vk {

void RegisterUIComponents() {
    RegisterUIEnums();
    TypeOf<UIRect>();
    TypeOf<Text>();
    TypeOf<Image>();
    TypeOf<Panel>();
    TypeOf<Button>();
    TypeOf<Slider>();
}

}  // namespace vk
