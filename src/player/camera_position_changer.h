#pragma once

#include <string>

#include "platform/core/reflect.h"

namespace vk {

class RPGCamera;

// The fixed views of the camera: desks, employee area, day end, the robbery and a bought car's
// parking slot. Each switches the follow camera off and glides to a view placed in the scene;
// LeaveBilling switches following back on. Sits on the camera object with RPGCamera. One per
// scene, reachable as Instance<CameraPositionChanger>().
class CameraPositionChanger : public Component {
    VK_COMPONENT(CameraPositionChanger)
  public:
    // Seconds the robbery view waits before turning, and then before turning the manager.
    static constexpr float kThiefTurnDelay = 1.0f;
    static constexpr float kThiefHoldTime = 6.0f;
    // Seconds the manager takes to turn with the camera.
    static constexpr float kPlayerTurnDuration = 0.1f;

    GameObject* BillingPostion = nullptr;
    GameObject* LoanPostion = nullptr;
    GameObject* LoanRecPostion = nullptr;
    GameObject* RecCamPosition = nullptr;
    GameObject* WithdrawCamPosition = nullptr;
    GameObject* BillCamPosition = nullptr;
    GameObject* InvesementCamPosition = nullptr;
    GameObject* CarLoanPostion = nullptr;
    GameObject* EmpCamPosition = nullptr;
    GameObject* DayEndCamPosition = nullptr;
    GameObject* ThiefPosition = nullptr;
    float moveDuration = 1.0f;

    void Awake() override;
    void OnDestroy() override;
    // The new day's camera: the follow camera back on, level.
    void BackToFollowView();

    void MoveToBillingPostion();
    void MoveToLoanPostion();
    void MoveToLoanRecPostion();
    void MoveRecCamPostion();
    void MoveWithdrawCamPostion();
    void MoveBillCamPostion();
    void MoveInvestmentCamPostion();
    void MoveCarLoanCamPostion();
    void MoveToEmpAreaPostion();
    void MoveToDayEndPostion();

    void LeaveBilling();
    void MoveTheifPostion();
    void MoveParkingPosition(GameObject* slot);

    static void Reflect(TypeBuilder<CameraPositionChanger>& t) {
        using C = CameraPositionChanger;
        t.field("BillingPostion", &C::BillingPostion)
            .field("LoanPostion", &C::LoanPostion)
            .field("LoanRecPostion", &C::LoanRecPostion)
            .field("RecCamPosition", &C::RecCamPosition)
            .field("WithdrawCamPosition", &C::WithdrawCamPosition)
            .field("BillCamPosition", &C::BillCamPosition)
            .field("InvesementCamPosition", &C::InvesementCamPosition)
            .field("CarLoanPostion", &C::CarLoanPostion)
            .field("EmpCamPosition", &C::EmpCamPosition)
            .field("DayEndCamPosition", &C::DayEndCamPosition)
            .field("ThiefPosition", &C::ThiefPosition)
            .field("moveDuration", &C::moveDuration)
            .op("MoveToBillingPostion", &C::MoveToBillingPostion)
            .op("MoveToLoanPostion", &C::MoveToLoanPostion)
            .op("MoveToLoanRecPostion", &C::MoveToLoanRecPostion)
            .op("MoveRecCamPostion", &C::MoveRecCamPostion)
            .op("MoveWithdrawCamPostion", &C::MoveWithdrawCamPostion)
            .op("MoveBillCamPostion", &C::MoveBillCamPostion)
            .op("MoveInvestmentCamPostion", &C::MoveInvestmentCamPostion)
            .op("MoveCarLoanCamPostion", &C::MoveCarLoanCamPostion)
            .op("MoveToEmpAreaPostion", &C::MoveToEmpAreaPostion)
            .op("MoveToDayEndPostion", &C::MoveToDayEndPostion)
            .op("LeaveBilling", &C::LeaveBilling)
            .op("MoveTheifPostion", &C::MoveTheifPostion)
            .op("MoveParkingPosition", &C::MoveParkingPosition);
    }

  private:
    RPGCamera* Follow() const;
    // Ends whatever glide, turn or robbery view is running; the newest call wins.
    void StopViews();
    void GlideTo(GameObject* anchor, const char* anchorName);
    void TurnPlayer(const Quat& look);
    Routine ThiefView();
};

}  // namespace vk
