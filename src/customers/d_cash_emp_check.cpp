/*
 * Reacts to customers walking into and out of a desk's trigger zone. On entry it finds the
 * customer from the object that touched the zone, enables its tap handling, remembers its id and
 * may light its highlight and show the tap hint; on exit it switches the handling and the
 * highlight off. A car loan desk takes a shorter path that works by kind name, remembers nobody
 * and ignores exits. customerInZone turns the remembered id back into a live object.
 */
#include "customers/d_cash_emp_check.h"

#include "cash/counter.h"
#include "cash/departments.h"
#include "core/game_manager.h"
#include "core/game_manager_parts.h"
#include "core/task_arrows.h"
#include "customers/customer_ai.h"
#include "customers/customer_manager.h"
#include "customers/deal_with.h"
#include "customers/interactable_raycast.h"
#include "customers/interaction_parts.h"
#include "platform/base/log.h"
#include "platform/core/first_part.h"
#include "platform/core/kind_lookup.h"
#include "platform/core/scene.h"
#include "platform/store/save_store.h"

namespace vk {

namespace {

// The customer a trigger contact belongs to: the object itself or the first parent that
// carries the given kind.
GameObject* Carrier(GameObject& other, std::string_view kind) {
    // The walk starts at the object itself and goes upward, so the nearest carrier wins when
    // several ancestors have the kind.
    for (Transform* t = &other.transform(); t; t = t->parent()) {
        if (PartOn(&t->gameObject(), kind)) return &t->gameObject();
    }
    return nullptr;
}

// The same for a kind this build has.
template <class T>
T* CarrierOf(GameObject& other) {
    for (Transform* t = &other.transform(); t; t = t->parent()) {
        if (auto* part = t->gameObject().GetComponent<T>()) return part;
    }
    return nullptr;
}

void SetPartEnabled(GameObject* object, std::string_view kind, bool on) {
    if (Component* c = PartOn(object, kind)) c->SetEnabled(on);
}

// A customer's highlight: the object its CustomerAI names as Outline, else its own.
GameObject* HighlightOf(GameObject& customer) {
    const auto* ai = customer.GetComponent<CustomerAI>();
    return ai && ai->Outline ? ai->Outline : &customer;
}

void SetCustomerHighlight(GameObject& customer, bool on) {
    GameObject* h = HighlightOf(customer);
    if (HasHighlight(h)) {
        SetHighlight(h, on);
    } else if (h != &customer) {
        // Only a separate Outline object is switched on and off this way; if the customer is its
        // own highlight, deactivating it would switch off the whole customer.
        h->SetActive(on);
    }
}

}  // namespace

void DCashEmpCheck::Awake() {
    // A desk that is already assigned is kept; otherwise only the direct parent is asked, and desk
    // may stay null, which the trigger code tests for.
    if (!desk) {
        Transform* parent = transform().parent();
        desk = parent ? parent->gameObject().GetComponent<Counter>() : nullptr;
    }
}

Counter* DCashEmpCheck::DeskCounter() const {
    return desk;
}

void DCashEmpCheck::OnTriggerEnter(GameObject& other) {
    if (!other.CompareTag("Customer")) return;
    if (CarLoanDesk) {
        log().Info("ReadyToPay");
        GameObject* customer = Carrier(other, "Installment_Dealing");
        if (!customer) return;
        SetPartEnabled(customer, "Installment_Dealing", true);
        SetCustomerHighlight(*customer, true);
        return;
    }
    DealWith* tap = CarrierOf<DealWith>(other);
    if (!tap) return;
    GameObject* customer = &tap->gameObject();
    tap->SetEnabled(true);
    // An id is kept rather than a pointer, so a customer destroyed inside the zone is looked up
    // and found missing instead of being dereferenced.
    inZone_ = customer->id();
    // A hired desk lights nobody, while a zone without a desk is treated like an unhired one.
    if (!desk || !desk->Hired) SetCustomerHighlight(*customer, true);

    // The first deposit customer to reach the desk brings the tap hint ("TAP").
    if (desk && desk->Department == Countertype::Deposit)
        if (auto* customers = FirstPart<CustomerManager>(scene())) customers->Drop_D();
    auto* gm = scene().Instance<GameManager>();
    const SaveStore* store = services().store;
    // Drop_D may have stored 1 just above, so the hint can show on this same entry, and it shows
    // again on later entries while the value stays 1.
    if (gm && gm->Deposit && store && store->LoadInt("TAP") == 1)
        ShowTaskArrow(scene(), &TaskArrows::TapOnAi, true);
}

void DCashEmpCheck::OnTriggerExit(GameObject& other) {
    if (CarLoanDesk || !other.CompareTag("Customer")) return;
    DealWith* tap = CarrierOf<DealWith>(other);
    if (!tap) return;
    GameObject* customer = &tap->gameObject();
    tap->SetEnabled(false);
    SetCustomerHighlight(*customer, false);
    // If A enters, then B, and A leaves, the id is B's and must stay; clearing it without this
    // test would lose B.
    if (inZone_ == customer->id()) inZone_ = 0;
}

GameObject* DCashEmpCheck::customerInZone() const {
    GameObject* o = inZone_ ? scene().FindById(inZone_) : nullptr;
    return o && !o->IsDestroyed() ? o : nullptr;
}

void DCashEmpCheck::Reflect(TypeBuilder<DCashEmpCheck>& t) {
    t.field("CarLoanDesk", &DCashEmpCheck::CarLoanDesk)
        .field("desk", &DCashEmpCheck::desk)
        .readonly("customerInZone", [](const DCashEmpCheck& z) { return z.customerInZone(); });
}

}  // namespace vk
