/*
 * Registers the scene's deposit desk and gives it its own screen step: until a nonzero FirstAmount
 * is saved, the terminal sets up generated buttons instead of enabling all of them.
 */
#include "customers/deposit_data.h"

#include "customers/customer_ai.h"
#include "customers/deal_with.h"
#include "customers/pc_manager.h"
#include "platform/core/scene.h"
#include "platform/store/save_store.h"
#include "platform/ui/text.h"

namespace vk {

void DepositData::Awake() {
    scene().RegisterInstance<DepositData>(this, InstancePolicy::FirstStays);
}

void DepositData::ShowData() {
    HideOtherScreens();
    if (SCreen) SCreen->SetActive(true);
    PcManager* pc = Terminal();
    if (!pc) return;
    pc->ButtonsDisable();
    const SaveStore* store = services().store;
    // DeskData::Bill stores 1 here only when a completion reaches its end, so a guide left halfway
    // starts again at the next deposit.
    if (store && store->LoadInt("FirstAmount", 0) != 0) {
        pc->EnableButtons();
        return;
    }
    pc->GenerateAndSetButtons();
    // A second tap would start the guide over while the first digits are typed.
    if (CustomerAI* front = FrontCustomer()) {
        if (auto* tap = front->GetComponent<DealWith>()) tap->SetEnabled(false);
    }
}

void DepositData::Reflect(TypeBuilder<DepositData>& t) {
    ReflectCommon(t);
}

}  // namespace vk
