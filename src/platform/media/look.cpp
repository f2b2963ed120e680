#include "platform/media/look.h"

namespace vk {

void Look::Reflect(TypeBuilder<Look>& t) {
    RegisterEnum<LookShape>(
        "LookShape", {{"Box", 0}, {"Cylinder", 1}, {"Capsule", 2}, {"Sphere", 3}, {"Plane", 4}});
    t.field("shape", &Look::shape)
        .field("size", &Look::size)
        .field("offset", &Look::offset)
        .field("color", &Look::color)
        .field("alpha", &Look::alpha);
}

void Outline::Reflect(TypeBuilder<Outline>& t) {
    t.field("color", &Outline::color).field("width", &Outline::width);
}

void Indicator::Reflect(TypeBuilder<Indicator>& t) {
    t.field("color", &Indicator::color).field("icon", &Indicator::icon);
}

}  // namespace vk
