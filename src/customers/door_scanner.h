#pragma once

#include "platform/core/reflect.h"

namespace vk {

class Image;
class Button;
class Text;

// The identity scanner of the employee area: holding the scan button for `fillDuration`
// seconds opens the staff doors, and `Scan` stays true for the rest of the run (the service
// desks need it). Released progress drains at the rate it fills. The first one created is the
// scene's Instance<DoorScanner>().
class DoorScanner : public Component {
    VK_COMPONENT(DoorScanner)
  public:
    static constexpr const char* kDepositPCKey = "DepositPC";
    static constexpr float kLeaveDelay = 1.5f;
    static constexpr float kWaitToOpenDelay = 1.5f;
    static constexpr float kNoticeTime = 2.0f;
    static constexpr float kMoveCamToPickDelay = 0.1f;
    static constexpr float kMoveCamToDoorDelay = 2.0f;
    static constexpr float kMoveCamToDelay = 1.5f;
    // The onboarding step at which the scan is the task.
    static constexpr int kScanStep = 4;

    Image* fillImage = nullptr;
    GameObject* ScanImage = nullptr;
    Button* button = nullptr;
    bool Scan = false;
    float fillDuration = 3.0f;
    bool isFilling = false;
    float fillAmount = 0.0f;
    Text* ScanText = nullptr;

    void Awake() override;
    void Start() override;
    void Update() override;

    // The scan button's press and release.
    void OnButtonPressed();
    void OnButtonReleased();

    // The completed scan and its timed follow-ups.
    void OnFullyFilled();
    void YourMethod();
    void Leave();
    void WaitToOpen();
    void MoveCamToPick();
    void MoveCamToDoor();
    void MoveCamTo();
    void Textupdate();

    static void Reflect(TypeBuilder<DoorScanner>& t);
};

}  // namespace vk
