/*
 * Gives the fields of the three visual components their names for reflection, and the two enums
 * the names of their values. There is no drawing or per-frame work here.
 */
#include "platform/media/look.h"

namespace vk {

void Look::Reflect(TypeBuilder<Look>& t) {
    // The numbers repeat the order of the enumerators in the header, from Box at 0 to Plane at 4,
    // so reordering them there means changing this table.
    RegisterEnum<LookShape>(
        "LookShape", {{"Box", 0}, {"Cylinder", 1}, {"Capsule", 2}, {"Sphere", 3}, {"Plane", 4}});
    // Same rule: Plain is 0 and Fabric 11, twelve entries in step with kLookMaterials.
    RegisterEnum<LookMaterial>("LookMaterial", {{"Plain", 0},
                                                {"Tiles", 1},
                                                {"Wood", 2},
                                                {"Marble", 3},
                                                {"Glass", 4},
                                                {"Metal", 5},
                                                {"Asphalt", 6},
                                                {"Paving", 7},
                                                {"Brick", 8},
                                                {"Facade", 9},
                                                {"Leaves", 10},
                                                {"Fabric", 11}});
    t.field("shape", &Look::shape)
        .field("size", &Look::size)
        .field("offset", &Look::offset)
        .field("color", &Look::color)
        .field("alpha", &Look::alpha)
        .field("material", &Look::material);
}

void Outline::Reflect(TypeBuilder<Outline>& t) {
    t.field("color", &Outline::color).field("width", &Outline::width);
}

void Indicator::Reflect(TypeBuilder<Indicator>& t) {
    t.field("color", &Indicator::color).field("icon", &Indicator::icon);
}

}  // namespace vk
