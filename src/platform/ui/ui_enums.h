#pragma once

namespace vk {

// Where a widget's rectangle hangs on its parent's. The widget's pivot is the matching point
// of its own rectangle (a TopRight widget is placed by its top-right corner).
enum class UIAnchor {
    TopLeft,
    Top,
    TopRight,
    Left,
    Center,
    Right,
    BottomLeft,
    Bottom,
    BottomRight,
    Stretch
};

enum class TextAlign { Left, Center, Right };

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

// Gives the enums their names for content and scenarios ("Stretch"); the kinds that use them
// call this before describing their fields.
void RegisterUIEnums();

}  // namespace vk
