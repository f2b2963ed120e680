#pragma once

#include <limits>

#include "platform/core/space.h"

namespace vk {

class Collider;
class GameObject;

// Layer mask bit i stands for layer i.
inline constexpr int kAllLayers = ~0;
inline constexpr float kInfiniteDistance = std::numeric_limits<float>::infinity();

// Whether queries see trigger volumes.
enum class QueryTriggers { Collide, Ignore };

struct Ray {
    Vec3 origin{0.0f};
    Vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

struct RaycastHit {
    Collider* collider = nullptr;
    GameObject* object = nullptr;
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    float distance = 0.0f;
};

// Which sides of a character touched something during its last move.
enum class CollisionFlags : int { None = 0, Sides = 1, Above = 2, Below = 4 };

constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr CollisionFlags& operator|=(CollisionFlags& a, CollisionFlags b) {
    return a = a | b;
}
constexpr bool HasFlag(CollisionFlags flags, CollisionFlags f) {
    return (static_cast<int>(flags) & static_cast<int>(f)) != 0;
}

// True when the object's layer is in the mask; layers outside 0..31 match nothing.
bool LayerInMask(int layer, int layerMask);

}  // namespace vk
