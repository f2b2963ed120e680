/*
 * Turns a press on a customer into an open desk terminal. Update hands new touches and mouse
 * presses to TapAt, which tests them with HitByPointer and passes a hit on to OnTouch and
 * ShowScreen. ShowScreen lets the customer react, then has the department's DeskData draw and show
 * the transaction if this customer heads the queue. The component's enabled flag gates the whole
 * path and is tested again at several steps, because the steps can also be called directly by
 * name.
 */
#include "customers/deal_with.h"

#include "core/game_manager.h"
#include "core/task_arrows.h"
#include "customers/customer_ai.h"
#include "customers/customer_manager.h"
#include "customers/desk_data.h"
#include "customers/pc_manager.h"
#include "platform/base/log.h"
#include "platform/core/input.h"
#include "platform/core/scene.h"
#include "platform/core/services.h"
#include "platform/media/animator.h"
#include "platform/physics/camera.h"
#include "platform/physics/physics_world.h"
#include "platform/ui/button.h"

namespace vk {

namespace {

// The customers who hold out money when tapped.
bool OffersMoney(Countertype d) {
    return FilledByCustomers(d);
}

void HideTapHint(Scene& scene) {
    const TaskArrows* arrows = scene.Instance<TaskArrows>();
    if (arrows && arrows->TapOnAi) arrows->TapOnAi->SetActive(false);
}

}  // namespace

void DealWith::Awake() {
    // Only the desk's serving zone switches a customer's tap handler on.
    SetEnabled(false);
}

void DealWith::Update() {
    const Input* input = services().input;
    if (!input) return;
    for (const Touch& touch : input->touches()) {
        if (touch.phase != TouchPhase::Began) continue;
        // The first touch that counts ends the frame's work, so a mouse press reported in the same
        // frame cannot tap this customer a second time.
        if (TapAt(touch.position.x, touch.position.y, touch.fingerId)) return;
    }
    if (input->GetMouseButtonDown()) {
        const Vec2 at = input->mousePosition();
        TapAt(at.x, at.y, Input::kMousePointer);
    }
}

bool DealWith::HitByPointer(float x, float y, int pointerId) const {
    const Input* input = services().input;
    if (input && input->IsPointerOverUI(pointerId)) return false;
    Camera* camera = Camera::main(scene());
    if (!camera) return false;
    // With no input service the ray is built for the reference screen size, and the interface test
    // above is skipped.
    const float width = input ? input->screenWidth() : Input::kReferenceWidth;
    const float height = input ? input->screenHeight() : Input::kReferenceHeight;
    const Ray ray = camera->ScreenPointToRay(x, y, width, height);
    // Trigger volumes (the serving zone itself) must not hide the customer.
    const auto hit = scene().System<PhysicsWorld>().Raycast(ray, kInfiniteDistance, kAllLayers,
                                                            QueryTriggers::Ignore);
    // The collider hit may sit on a child object of the customer, so the test accepts the
    // customer's whole hierarchy.
    return hit && hit->object && hit->object->transform().IsChildOf(gameObject().transform());
}

bool DealWith::TapAt(float x, float y, int pointerId) {
    if (!enabled() || !HitByPointer(x, y, pointerId)) return false;
    if (pointerId == Input::kMousePointer) {
        OnMouseDown();
    } else {
        OnTouch();
    }
    return true;
}

void DealWith::OnTouch() {
    if (!enabled()) return;
    ShowScreen();
    HideTapHint(scene());
}

void DealWith::OnMouseDown() {
    OnTouch();
}

DeskData* DealWith::Desk() const {
    const auto* ai = GetComponent<CustomerAI>();
    return ai && ai->HasDesk() ? DeskData::For(scene(), ai->Department()) : nullptr;
}

void DealWith::ShowScreen() {
    auto* ai = GetComponent<CustomerAI>();
    if (!ai || !ai->HasDesk()) return;
    // The turn and the gesture come before the checks below, so a tapped customer reacts even when
    // the terminal stays closed.
    ai->RotateTowards();
    if (customer && OffersMoney(ai->Department())) customer->Play("GiveMoney");

    const GameManager* gm = scene().Instance<GameManager>();
    if (!gm || !gm->InSitState || !enabled()) return;
    DeskData* desk = Desk();
    auto* manager = scene().Instance<CustomerManager>();
    if (!desk || !manager) {
        log().Warning("ShowScreen: the desk has no terminal.");
        return;
    }
    // The terminal draws and serves the front customer; anyone else waits for their turn.
    if (desk->FrontCustomer() != ai) return;
    // DeskData::Finish compares against this to decide whether completing a customer also closes
    // the terminal, and DeskData::Leave clears it.
    manager->curruntDealingCustomer = ai;
    // GetData picks at random, so drawing again on a reopened terminal would change the amount in
    // the middle of the transaction.
    if (!OneTimeGetData) {
        desk->GetData();
        OneTimeGetData = true;
    }
    OpenPC();
    desk->ShowData();
    if (PcManager* pc = scene().Instance<PcManager>()) pc->ShowTyped();
    // OnTouch hides the hint as well; this call covers ShowScreen being run directly.
    HideTapHint(scene());
}

void DealWith::OpenPC() {
    if (PcManager* pc = scene().Instance<PcManager>()) {
        if (pc->Interface) pc->Interface->SetActive(true);
        if (pc->PCScreen_panle) pc->PCScreen_panle->SetActive(true);
    }
    if (GameManager* gm = scene().Instance<GameManager>()) {
        if (gm->Leave) gm->Leave->interactable = false;
    }
}

void DealWith::Reflect(TypeBuilder<DealWith>& t) {
    t.field("customer", &DealWith::customer)
        .field("OneTimeGetData", &DealWith::OneTimeGetData)
        .op("OnTouch", &DealWith::OnTouch)
        .op("OnMouseDown", &DealWith::OnMouseDown)
        .op("ShowScreen", &DealWith::ShowScreen)
        .op("OpenPC", &DealWith::OpenPC)
        .op("TapAt", &DealWith::TapAt);
}

}  // namespace vk
