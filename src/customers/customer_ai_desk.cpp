// A customer at its spot: facing the desk, waiting, the hired cashier's service, the gestures.
#include <string>

#include <glm/geometric.hpp>

#include "cash/counter.h"
#include "customers/customer_ai.h"
#include "customers/customer_manager.h"
#include "customers/deal_with.h"
#include "customers/desk_data.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/media/animator.h"
#include "platform/nav/nav_mesh_agent.h"

namespace vk {

namespace {

constexpr float kFaceTime = 0.5f;
constexpr float kRefaceTime = 0.1f;
constexpr float kRefaceAngle = 0.5f;  // degrees; closer than this counts as facing the desk
constexpr float kDropItemTime = 2.0f;

const std::string kIsWalking = "isWalking";
const std::string kGiveMoney = "GiveMoney";

}  // namespace

void CustomerAI::Update() {
    if (!agent_ || !agent_->isActiveAndEnabled()) return;
    const float speed = glm::length(agent_->velocity());
    if (animator) animator->SetBool(kIsWalking, speed > kStillSpeed);
    // The path is only measured when arriving would do something.
    if (!ActsOnArrival() || !agent_->RemainingDistanceBelow(kArriveDistance)) return;
    switch (currentState) {
        case CustomerState::GetToken:
            GetToken();
            break;
        case CustomerState::Rotation:
            RotateTowards();
            break;
        case CustomerState::Billing:
            WaitAtDesk();
            break;
        case CustomerState::Returning:
            if (!returnStarted_) {
                returnStarted_ = true;
                StartCoroutine(ReturnRoutine(), "ReturnRoutine");
            }
            break;
        case CustomerState::Finished:
            Finish();
            break;
        default:
            break;
    }
}

bool CustomerAI::ActsOnArrival() const {
    switch (currentState) {
        case CustomerState::GetToken:
        case CustomerState::Rotation:
        case CustomerState::Billing:
            return true;
        case CustomerState::Returning:
            return !returnStarted_;
        case CustomerState::Finished:
            return !finished_;
        default:
            return false;
    }
}

void CustomerAI::TurnToDesk(float seconds) {
    const CustomerManager* m = Manager();
    GameObject* facing = m ? m->FacingOf(Department()) : nullptr;
    if (!facing) return;
    // It may still be stepping onto its spot; the agent must not turn it back to its path.
    if (agent_) agent_->updateRotation = false;
    TweenManager& tweens = scene().tweens();
    if (turnTween_) tweens.Kill(turnTween_);
    Transform& t = transform();
    TweenOptions o;
    o.duration = seconds;
    o.ease = Ease::InOutQuad;
    o.target = &gameObject();
    turnTween_ =
        tweens.Rotation([&t] { return t.rotation(); }, [&t](glm::quat q) { t.SetRotation(q); },
                        facing->transform().rotation(), o);
}

void CustomerAI::RotateTowards() {
    TurnToDesk(kFaceTime);
    if (currentState == CustomerState::Rotation) currentState = CustomerState::Billing;
}

bool CustomerAI::TapHandlerOn() const {
    const DealWith* handler = GetComponent<DealWith>();
    return handler && handler->enabled();
}

void CustomerAI::WaitAtDesk() {
    if (glm::length(agent_->velocity()) >= kStillSpeed || !TapHandlerOn()) return;
    const Countertype department = Department();
    const DepartmentRow& row = DepartmentOf(department);
    if (row.refaces) {
        const CustomerManager* m = Manager();
        const GameObject* facing = m ? m->FacingOf(department) : nullptr;
        const bool turning = turnTween_ && scene().tweens().IsActive(turnTween_);
        if (facing && !turning &&
            AngleBetween(transform().rotation(), facing->transform().rotation()) > kRefaceAngle) {
            TurnToDesk(kRefaceTime);
        }
    }
    Counter* desk = DeskCounter();
    if (!desk || !desk->Hired || row.cashierAmount <= 0 || cashierStarted_) return;
    // The completion serves the front of the queue; only the front customer may start it.
    const CustomerManager* m = Manager();
    if (!m || m->FrontOf(department) != this) return;
    TransactionTIme -= deltaTime();
    if (TransactionTIme > 0.0f) return;
    ServeByCashier();
}

void CustomerAI::ServeByCashier() {
    // A hired cashier serves a fixed amount, into the drawer or out of it by the desk's flow.
    const DepartmentRow& row = DepartmentOf(Department());
    Counter* desk = DeskCounter();
    if (row.cashierAmount <= 0 || !desk) return;
    // The drawer is tested every frame until the player has made room or refilled it.
    bool fits = false;
    if (row.flow == MoneyFlow::In) {
        desk->CanDeposit(row.cashierAmount);
        fits = desk->Depositlimit;
    } else {
        desk->CanWithDraw(row.cashierAmount);
        fits = desk->WithDrawlimit;
    }
    if (!fits) return;
    DeskData* terminal = DeskData::For(scene(), Department());
    if (!terminal || terminal->Completing()) return;
    // The fixed amount is what moves, whatever the terminal drew for this customer.
    terminal->Amnt = row.cashierAmount;
    terminal->FinishByCashier();
    cashierStarted_ = true;
}

void CustomerAI::GivingMoney() {
    if (animator) animator->Play(kGiveMoney);
    if (currentState == CustomerState::Billing) currentState = CustomerState::GiveMoney;
}

Routine CustomerAI::DropItem(bool playGiveMoney) {
    co_await WaitForSeconds(kDropItemTime);
    if (currentState != CustomerState::Billing) co_return;
    currentState = CustomerState::GiveMoney;
    if (playGiveMoney && animator) animator->Play(kGiveMoney);
}

void CustomerAI::DropItemDeposit() {
    StartCoroutine(DropItem(false), "DropItemDeposit");
}
void CustomerAI::DropItemWithdraw() {
    StartCoroutine(DropItem(false), "DropItemWithdraw");
}
void CustomerAI::DropItemLoan() {
    StartCoroutine(DropItem(false), "DropItemLoan");
}
void CustomerAI::DropItemLoanRec() {
    StartCoroutine(DropItem(true), "DropItemLoanRec");
}
void CustomerAI::DropItemBill() {
    StartCoroutine(DropItem(true), "DropItemBill");
}

}  // namespace vk
