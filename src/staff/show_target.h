#pragma once

#include <vector>

#include "platform/core/reflect.h"

namespace vk {

// Switches the object's target marker on for `time` seconds.
class ShowTarget : public Component {
    VK_COMPONENT(ShowTarget)
  public:
    int time = 10;

    void Show();
    static void Reflect(TypeBuilder<ShowTarget>& t);
};

// A walker on a waypoint loop: each "endpoint" trigger it enters sends it to the next point.
class PatrolingAI : public Component {
    VK_COMPONENT(PatrolingAI)
  public:
    std::vector<GameObject*> currentWaypoints;
    int current = 0;

    void Start() override;
    void OnTriggerEnter(GameObject& other) override;
    static void Reflect(TypeBuilder<PatrolingAI>& t);

  private:
    void Head();
};

// Draws a path line through its points: one thin segment between each two, kept on the
// points as they move.
class WayPoint : public Component {
    VK_COMPONENT(WayPoint)
  public:
    std::vector<GameObject*> points;
    Vec3 color{0.95f, 0.8f, 0.2f};
    float width = 0.08f;

    void Update() override;
    static void Reflect(TypeBuilder<WayPoint>& t);

  private:
    std::vector<GameObject*> segments_;
};

}  // namespace vk
