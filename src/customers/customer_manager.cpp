/*
 * Spawns bank customers at a steady pace while the bank is open and keeps each department's
 * waiting line in order. Opening starts a coroutine that instantiates a template at a random spawn
 * point and hands the new customer the racks; a line is joined through Enqueue and left through
 * Dequeue or CustomerGone. allowCustomers keeps the loop running, while bankopen_already stops a
 * second opening. The lines hold plain pointers, so a customer must be taken out before its object
 * goes away.
 */
#include "customers/customer_manager.h"

#include <algorithm>
#include <string>

#include "cash/atm_customer_manager.h"
#include "cash/rack_manager.h"
#include "core/game_events.h"
#include "customers/customer_ai.h"
#include "customers/open_close_sign_animation.h"
#include "platform/base/log.h"
#include "platform/core/kind_lookup.h"
#include "platform/core/object_template.h"
#include "platform/core/scene.h"

namespace vk {

namespace {

constexpr float kOtherSourcesDelay = 1.0f;

}  // namespace

void CustomerManager::Awake() {
    // A second copy fails to register and returns before subscribing, so it hears none of the
    // events below.
    if (!scene().RegisterInstance<CustomerManager>(this, InstancePolicy::DestroySecond)) return;
    scene().events().Subscribe<BankClosingTime>(this, [this](const BankClosingTime&) {
        // The registered instance is checked again when the event arrives, so only the manager in
        // charge reacts. Customers already queued stay where they are.
        if (scene().Instance<CustomerManager>() == this) allowCustomers = false;
    });
    HearDayEvents();
}

void CustomerManager::Start() {
    // A queue longer than its spot row would leave the extra customers standing at the token
    // machine; such a queue takes only as many as it has spots.
    for (Countertype d : kCustomerDepartments) {
        const int capacity = RawCapacityOf(d);
        const int spots = static_cast<int>(SpotsOf(d)->size());
        // This only warns: the capacity field keeps its value, and CapacityOf applies the lower
        // number at each Enqueue.
        if (capacity > spots) {
            log().Warning("CustomerManager: the " + std::string(QueueName(d)) + " queue holds " +
                          std::to_string(capacity) + " but has " + std::to_string(spots) +
                          " spots; it takes " + std::to_string(spots) + ".");
        }
    }
}

void CustomerManager::OnDestroy() {
    // The customers outlive nothing of ours; they must not reach back into a gone manager.
    for (Countertype d : kCustomerDepartments) QueueOf(d)->clear();
    curruntDealingCustomer = nullptr;
}

// --- Opening and closing --------------------------------------------------------------

void CustomerManager::OpenShop() {
    // bankopen_already stays true after CloseShop, so a closed bank does not reopen through here
    // until that flag is reset, as the new-day handler does.
    if (!allowCustomers || bankopen_already) return;
    bankopen_already = true;
    StartCoroutine(OpenOtherSources(), "OpenOtherSources");
    TurnSignOpen();
    StartSpawnLoop();
    log().Info("opencheck");
}

void CustomerManager::OpenShop_UserFlexibile() {
    if (!allowCustomers || bankopen_already) return;
    // This opening asks for the showroom and ATM customers at once, without the one-second delay
    // of OpenOtherSources, and does not ask for instalment customers.
    StartSpawnLoop();
    CallPart(scene(), "ShowRoomCustomers", "generateCustomer");
    if (auto* atm = scene().Instance<ATMCustomerManager>()) atm->spawnNewC();
    bankopen_already = true;
    TurnSignOpen();
    log().Info("opencheck");
}

void CustomerManager::CloseShop() {
    // Nothing is stopped here: the loop wakes from its current wait, sees the flag and ends
    // without spawning.
    allowCustomers = false;
}

Routine CustomerManager::OpenOtherSources() {
    log().Info("Generate all customers");
    co_await WaitForSeconds(kOtherSourcesDelay);
    CallPart(scene(), "Installment_Cust_manager", "SpawnInstallmentCustomers");
    CallPart(scene(), "ShowRoomCustomers", "generateCustomer");
    if (auto* atm = scene().Instance<ATMCustomerManager>()) atm->spawnNewC();
}

void CustomerManager::TurnSignOpen() {
    // The sign's open() sets allowCustomers itself; without a sign it is already true here.
    if (auto* sign = scene().Instance<OpenCloseSignAnimation>()) sign->open();
    allowCustomers = true;
}

void CustomerManager::StartSpawnLoop() {
    // A loop from before a close may still wait out its pause; one loop only, or reopening
    // within spawnInterval would double the pace.
    StopCoroutine(spawnLoop_);
    spawnLoop_ = StartCoroutine(SpawnLoop(), "SpawnLoop");
}

Routine CustomerManager::SpawnLoop() {
    while (allowCustomers) {
        SpawnCustomer();
        // The interval is read again on each pass, so a pace change counts from the next wait on,
        // not for the one under way.
        co_await WaitForSeconds(spawnInterval);
    }
}

void CustomerManager::SpawnCustomer() {
    if (spawnPoints.empty()) {
        log().Warning("No spawn points to spawn customers at!");
        return;
    }
    GameObject* point = spawnPoints[static_cast<std::size_t>(
        random().Range(0, static_cast<int>(spawnPoints.size())))];
    if (customerTemplates.empty()) {
        log().Warning("No elements in the array to spawn!");
        return;
    }
    const int count = static_cast<int>(customerTemplates.size());
    // currentIndex is public and reflected, so a value set from outside may not fit the list: with
    // 3 templates, 5 or -1 restarts at 0.
    if (currentIndex < 0 || currentIndex >= count) currentIndex = 0;
    const ObjectTemplate* tmpl = customerTemplates[static_cast<std::size_t>(currentIndex)];
    // Advancing before the null check means an empty template slot costs one turn and cannot hold
    // up the rotation. With 3 templates the order is 0, 1, 2, 0.
    currentIndex = (currentIndex + 1) % count;
    if (!tmpl || !point) {
        log().Warning("CustomerManager: a customer template or spawn point is missing.");
        return;
    }
    GameObject& made =
        scene().Instantiate(*tmpl, point->transform().position(), point->transform().rotation());
    CustomerAI* ai = made.GetComponent<CustomerAI>();
    if (!ai) {
        log().Warning("CustomerManager: template " + made.name + " has no CustomerAI.");
        scene().Destroy(made);
        return;
    }
    RackManager* racks = scene().Instance<RackManager>();
    // Without a RackManager the customer is still given a list, an empty one.
    ai->SetItemRacks(racks ? racks->GetRacksforCustomers() : std::vector<GameObject*>{});
}

// --- Queues -----------------------------------------------------------------------------

CustomerManager::Queue* CustomerManager::QueueOf(Countertype department) {
    // Reuses the const lookup; casting const away is sound because this overload is called on a
    // non-const manager.
    return const_cast<Queue*>(std::as_const(*this).QueueOf(department));
}

const CustomerManager::Queue* CustomerManager::QueueOf(Countertype department) const {
    return IsCustomerDepartment(department) ? &queues[department] : nullptr;
}

int CustomerManager::CountOf(Countertype department) const {
    const Queue* q = QueueOf(department);
    return q ? static_cast<int>(q->size()) : 0;
}

int CustomerManager::RawCapacityOf(Countertype department) const {
    return IsCustomerDepartment(department) ? capacities[department] : 0;
}

int CustomerManager::CapacityOf(Countertype department) const {
    const auto* spots = SpotsOf(department);
    if (!spots) return 0;
    // The smaller of setting and spot count wins, and the floor turns a negative setting into 0:
    // capacity 5 with 3 spots gives 3, capacity -1 gives 0.
    return std::max(0, std::min(RawCapacityOf(department), static_cast<int>(spots->size())));
}

const std::vector<GameObject*>* CustomerManager::SpotsOf(Countertype department) const {
    return IsCustomerDepartment(department) ? &spotRows[department] : nullptr;
}

GameObject* CustomerManager::FacingOf(Countertype department) const {
    const int i = DepartmentOf(department).facing;
    if (i < 0) return nullptr;
    const auto slot = static_cast<std::size_t>(i);
    // A facing index past the end of Rotationpoints yields nullptr just as a negative one does, so
    // callers must expect null.
    return slot < Rotationpoints.size() ? Rotationpoints[slot] : nullptr;
}

CustomerAI* CustomerManager::GetCurrunt_customer() const {
    return FrontOf(Countertype::Deposit);
}
CustomerAI* CustomerManager::GetCurruntWithdraw_customer() const {
    return FrontOf(Countertype::WithDraw);
}
CustomerAI* CustomerManager::GetCurruntLoan_customer() const {
    return FrontOf(Countertype::GiveLoan);
}
CustomerAI* CustomerManager::GetCurruntLoanRec_customer() const {
    return FrontOf(Countertype::LoanRecovery);
}
CustomerAI* CustomerManager::GetCurruntBill_customer() const {
    return FrontOf(Countertype::BillPay);
}
CustomerAI* CustomerManager::GetCurruntInvestment_customer() const {
    return FrontOf(Countertype::Investment);
}

CustomerAI* CustomerManager::FrontOf(Countertype department) const {
    const Queue* q = QueueOf(department);
    return q && !q->empty() ? q->front() : nullptr;
}

int CustomerManager::Enqueue(CustomerAI& customer, Countertype department) {
    Queue* q = QueueOf(department);
    // The capacity test precedes the removal below, so a refused customer keeps the place it had
    // in another queue.
    if (!q || static_cast<int>(q->size()) >= CapacityOf(department)) return -1;
    // Leaving the old queue first keeps a customer in one queue at most. A customer already at the
    // front of this queue of 2 moves to the back and gets index 1. The queue it left is not
    // rearranged here.
    RemoveFromQueues(customer);
    q->push_back(&customer);
    return static_cast<int>(q->size()) - 1;
}

CustomerAI* CustomerManager::Dequeue(Countertype department) {
    Queue* q = QueueOf(department);
    if (!q || q->empty()) return nullptr;
    CustomerAI* front = q->front();
    q->pop_front();
    // Removing the front shifts every index, so the customer that was at 1 is now at 0 and has to
    // be sent to spot 0.
    ArrangeQueue(department);
    return front;
}

bool CustomerManager::RemoveFromQueues(CustomerAI& customer) {
    for (Countertype d : kCustomerDepartments) {
        Queue& q = *QueueOf(d);
        auto it = std::find(q.begin(), q.end(), &customer);
        if (it == q.end()) continue;
        q.erase(it);
        // Stopping at the first match relies on Enqueue's rule of one queue per customer. The gap
        // stays until the caller runs ArrangeQueue.
        return true;
    }
    return false;
}

void CustomerManager::ArrangeQueue(Countertype department) {
    Queue* q = QueueOf(department);
    if (!q) return;
    for (std::size_t i = 0; i < q->size(); ++i) {
        // A null entry still counts as a position, so those behind it keep their own index.
        if ((*q)[i]) (*q)[i]->SetPositionInQueue(static_cast<int>(i));
    }
}

void CustomerManager::CustomerGone(CustomerAI& customer) {
    const bool wasQueued = RemoveFromQueues(customer);
    if (curruntDealingCustomer == &customer) curruntDealingCustomer = nullptr;
    // Someone else removed a queued customer; the ones behind it must still stand at their
    // positions.
    if (wasQueued) ArrangeQueue(customer.Department());
}

}  // namespace vk
