#pragma once

#include "platform/core/reflect.h"
#include "platform/tween/ease.h"

namespace vk {

// The carried tray's animator: opening lifts and grows the tray from where the scene put it
// and then shows the cash on it; closing puts it back and hides the cash at once.
class CashTray_openClose : public Component {
    VK_COMPONENT(CashTray_openClose)
  public:
    Vec3 openPositionOffset = Vec3(0.0f, 5.0f, 0.0f);
    float moveDuration = 0.5f;
    Vec3 openScale = Vec3(1.2f, 1.2f, 1.2f);
    float scaleDuration = 0.5f;
    Ease easeType = Ease::OutQuad;
    GameObject* CashObject = nullptr;  // the cash shown on the open tray

    void Awake() override;

    void Open();   // only when closed
    void Close();  // only when open
    bool IsOpen() const { return open_; }

    static void Reflect(TypeBuilder<CashTray_openClose>& t);

  private:
    void MoveTo(const Vec3& position, const Vec3& scale, bool showCashAtEnd);

    Vec3 closedPosition_ = Vec3(0.0f);
    Vec3 closedScale_ = Vec3(1.0f);
    Vec3 openPosition_ = Vec3(0.0f);
    bool open_ = false;
};

}  // namespace vk
