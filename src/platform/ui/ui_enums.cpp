/*
 * Registers the UI enums with reflection as name and number pairs. Image::Reflect and
 * Text::Reflect both call this while describing their fields, so the same registrations can run
 * more than once.
 */
#include "platform/ui/ui_enums.h"

#include "platform/core/reflect.h"

namespace vk {

void RegisterUIEnums() {
    // The numbers are written by hand, so reordering an enum's values means updating its table
    // too.
    RegisterEnum<UIAnchor>("UIAnchor", {{"TopLeft", 0},
                                        {"Top", 1},
                                        {"TopRight", 2},
                                        {"Left", 3},
                                        {"Center", 4},
                                        {"Right", 5},
                                        {"BottomLeft", 6},
                                        {"Bottom", 7},
                                        {"BottomRight", 8},
                                        {"Stretch", 9}});
    RegisterEnum<TextAlign>("TextAlign", {{"Left", 0}, {"Center", 1}, {"Right", 2}});
    RegisterEnum<FillMethod>("FillMethod",
                             {{"None", 0}, {"Horizontal", 1}, {"Vertical", 2}, {"Radial360", 3}});
}

}  // namespace vk
