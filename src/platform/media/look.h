#pragma once

#include "platform/core/reflect.h"

namespace vk {

enum class LookShape { Box, Cylinder, Capsule, Sphere, Plane };
// What a surface is made of: the client paints a pattern of it over the colour.
enum class LookMaterial {
    Plain,
    Tiles,
    Wood,
    Marble,
    Glass,
    Metal,
    Asphalt,
    Paving,
    Brick,
    Facade,
    Leaves,
    Fabric
};
constexpr int kLookMaterials = 12;

// How an object looks: one simple shape with a colour, in the object's local space. The client
// draws it; the game only switches it on and off or recolours it.
class Look : public Component {
    VK_COMPONENT(Look)
  public:
    LookShape shape = LookShape::Box;
    Vec3 size{1.0f, 1.0f, 1.0f};
    Vec3 offset{0.0f, 0.0f, 0.0f};
    Vec3 color{0.8f, 0.8f, 0.8f};
    float alpha = 1.0f;
    LookMaterial material = LookMaterial::Plain;

    static void Reflect(TypeBuilder<Look>& t);
};

// The outline drawn around an object the player can use.
class Outline : public Component {
    VK_COMPONENT(Outline)
  public:
    Vec3 color{1.0f, 0.85f, 0.2f};
    float width = 2.0f;

    static void Reflect(TypeBuilder<Outline>& t);
};

// An off-screen marker: while enabled, the client shows an arrow at the screen edge pointing
// to the object when it is out of view.
class Indicator : public Component {
    VK_COMPONENT(Indicator)
  public:
    Vec3 color{1.0f, 0.85f, 0.2f};
    std::string icon;

    static void Reflect(TypeBuilder<Indicator>& t);
};

}  // namespace vk
