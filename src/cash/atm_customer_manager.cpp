/*
 * Makes the cash machine's customers and sends them on their way. Each spawnNewC call on an open
 * machine starts one routine, which waits, creates a customer from a randomly picked template,
 * lets it settle and directs it to ATMPos. Nothing here repeats by itself: further customers come
 * from further calls, made when the machine is unlocked and when a customer accepts its offer.
 */
#include "cash/atm_customer_manager.h"

#include "cash/atm.h"
#include "cash/atm_ai.h"
#include "cash/counter.h"
#include "platform/base/log.h"
#include "platform/core/object_template.h"
#include "platform/core/scene.h"

namespace vk {

namespace {

constexpr float kArrivalMin = 10.0f;
constexpr float kArrivalMax = 15.0f;
constexpr float kSettle = 0.1f;

}  // namespace

void ATMCustomerManager::Awake() {
    scene().RegisterInstance<ATMCustomerManager>(this, InstancePolicy::FirstStays);
}

void ATMCustomerManager::spawnNewC() {
    Atm* atm = ATM ? ATM->GetComponent<Atm>() : nullptr;
    // The lock is tested only here, before the wait; the routine does not look at it again.
    if (!atm || atm->Islocked()) return;
    StartCoroutine(CustomerRoutine(), "CustomerRoutine");
}

Routine ATMCustomerManager::CustomerRoutine() {
    co_await WaitForSeconds(random().Range(kArrivalMin, kArrivalMax));
    // Tested after the wait, so the check covers the fields as they are when the customer is made.
    if (customerTemplates.empty() || !StartPosition || !ATMPos) {
        log().Warning("ATMCustomerManager: no customer looks, start or machine spot to use.");
        co_return;
    }
    // Used directly as an index, so the upper bound must be exclusive: three templates give 0, 1
    // or 2.
    const int pick = random().Range(0, static_cast<int>(customerTemplates.size()));
    const ObjectTemplate* look = customerTemplates[static_cast<std::size_t>(pick)];
    if (!look) co_return;
    GameObject& made = scene().Instantiate(*look, StartPosition->transform().position(),
                                           StartPosition->transform().rotation());
    ATM_AI* customer = made.GetComponent<ATM_AI>();
    if (!customer) {
        log().Warning("ATMCustomerManager: template " + made.name + " has no ATM_AI.");
        // Without an ATM_AI nothing would ever move or remove the object, so it is taken out again
        // at once.
        scene().Destroy(made);
        co_return;
    }
    // The id is kept across the wait because a pointer cannot tell whether its object still
    // exists; `customer` is used again only after the lookup succeeds.
    const std::uint64_t id = made.id();
    co_await WaitForSeconds(kSettle);
    // The customer may have been removed meanwhile (a scene clear).
    GameObject* still = scene().FindById(id);
    if (!still || still->IsDestroyed()) co_return;
    // Set before the walk starts, though it counts down only once the customer has accepted the
    // offer.
    customer->WaitTime = Customer_Wait_Time;
    customer->SetTargedC(ATMPos, 0);
}

int ATMCustomerManager::ActiveCustomers() const {
    int n = 0;
    // Objects already marked as destroyed can still turn up in the search, so they add 0.
    for (ATM_AI* c : scene().FindObjectsOfType<ATM_AI>())
        n += c->gameObject().IsDestroyed() ? 0 : 1;
    return n;
}

void ATMCustomerManager::Reflect(TypeBuilder<ATMCustomerManager>& t) {
    t.field("customerTemplates", &ATMCustomerManager::customerTemplates)
        .field("ATM", &ATMCustomerManager::ATM)
        .field("ATMPos", &ATMCustomerManager::ATMPos)
        .field("endPos", &ATMCustomerManager::endPos)
        .field("StartPosition", &ATMCustomerManager::StartPosition)
        .field("AtmAiRotatiion", &ATMCustomerManager::AtmAiRotatiion)
        .field("Customer_Wait_Time", &ATMCustomerManager::Customer_Wait_Time)
        .field("Vault", &ATMCustomerManager::Vault)
        .readonly("ActiveCustomers",
                  [](const ATMCustomerManager& m) { return m.ActiveCustomers(); })
        .op("spawnNewC", &ATMCustomerManager::spawnNewC)
        .op("CustomersAdmitted", &ATMCustomerManager::CustomersAdmitted);
}

}  // namespace vk
