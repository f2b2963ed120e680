#pragma once

#include "platform/core/reflect.h"

namespace vk {

class Animator;
class DeskData;

// A customer's tap handler: tapping the customer who stands in the desk's serving zone
// draws its transaction once and opens the desk terminal on it. Every customer template
// carries one, switched off; the serving zone switches it on and off.
class DealWith : public Component {
    VK_COMPONENT(DealWith)
  public:
    Animator* customer = nullptr;  // plays the greeting gesture; may be missing
    bool OneTimeGetData = false;

    void Awake() override;
    void Update() override;

    // A tap that reached this customer (a scenario `tap`, the client's pointer, a click).
    void OnTouch();
    void OnMouseDown();
    void ShowScreen();
    void OpenPC();

    // Whether a pointer at the screen point (pixels, y down) is a tap on this customer: not
    // over the interface and the main camera's ray hits this customer's own collider first.
    bool HitByPointer(float x, float y, int pointerId) const;
    // Feeds one pointer press through the same tests as a real touch; true when it counted.
    bool TapAt(float x, float y, int pointerId);

    // The desk data component of the customer's department, or nullptr when it has no desk.
    DeskData* Desk() const;

    static void Reflect(TypeBuilder<DealWith>& t);
};

}  // namespace vk
