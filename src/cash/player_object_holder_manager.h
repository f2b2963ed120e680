#pragma once

#include <vector>

#include "core/money_holder.h"
#include "platform/core/reflect.h"

namespace vk {

class Atm;
class Counter;

// The cash the player carries on the tray in front of the character, in bundles of 500.
// Pick and drop move one bundle between the stack and the counter in view: the Counter on
// the parent of the "CashTray" the look ray holds. Both repeat while their button is held.
// The carried amount is kept under "CashInHand".
class PlayerObjectHolderManager : public Component, public MoneyHolder {
    VK_COMPONENT(PlayerObjectHolderManager)
  public:
    static constexpr int kBundle = 500;

    int Money = 0;  // cash carried
    int MoneyLimit = 12000;
    std::vector<GameObject*> CashBundles;   // the bundles on the tray, in display order
    GameObject* Cashtray = nullptr;         // carries the tray's CashTray_openClose
    GameObject* Delivery_button = nullptr;  // may be absent
    float holdRepeatRate = 0.2f;
    bool pickpressed = false;
    bool droppressed = false;

    // Onboarding: counting vault bundles for the withdrawal desk (step 11) and the ATM
    // (step 14), the drop on the withdrawal desk (step 12), the cash table pick (step 19).
    bool AddcashToWithDraw = false;
    bool CashAdded = false;
    bool PickCashForAtm = false;
    bool PickGenerated = false;
    int a = 0;  // bundles picked from the vault for the current count

    void Awake() override;
    void Start() override;
    void Update() override;

    // The pick and drop buttons' press and release.
    void OnPickPressed();
    void OnPickReleased();
    void OnDropPressed();
    void OnDropReleased();

    void Pick();
    void Drop();
    void DropCashInAtm();
    void DeliverCash();

    void Save();
    void Load();
    // Sets the flags of the onboarding step a start of play resumes.
    void RestoreOnboardingFlags(int step);
    void UpdateCashBundles();
    void TriggerTheifs();

    float pickHoldTime() const { return pickHoldTimer; }
    float dropHoldTime() const { return dropHoldTimer; }

    static void Reflect(TypeBuilder<PlayerObjectHolderManager>& t);

    // As a holder of money: the carried stack up to its limit.
    MoneyPool MoneyKind() const override { return MoneyPool::Carried; }
    const Component& MoneyOwner() const override { return *this; }
    std::int64_t MoneyHeld() const override { return Money; }
    std::int64_t MoneyCapacity() const override { return MoneyLimit; }

  protected:
    void ApplyMoney(std::int64_t delta) override;

  private:
    // The desk drawer, vault or cash table in view; nullptr when the look ray holds no tray.
    Counter* CounterInView() const;
    // The ATM in view; nullptr when none.
    Atm* AtmInView() const;
    void LooseCashLeavesHand(bool intoVault);
    GameObject* LookedAt() const;
    void BindHoldButtons();
    void SetButtonShown(bool pickButton, bool shown);
    void StoreCarried(int money);

    // The onboarding steps a pick or a drop completes.
    void PickedLastBundle();                   // step 7: the drawer is emptied
    void DroppedAllAtVault();                  // step 8
    void PickedBundlesForWithdrawDesk();       // step 11: the sixth vault bundle
    void DroppedBundlesOnWithdrawDesk();       // step 12
    void PickedBundlesForAtm(Counter& vault);  // step 14: the third vault bundle
    void PickedGeneratedCash();                // step 19
    void DroppedIntoVaultAfterTable();         // step 20
    int OnboardingStep() const;
    int Level() const;
    void AdvanceOnboarding();
    void TurnCameraToward(GameObject* target);

    float pickHoldTimer = 0.0f;
    float dropHoldTimer = 0.0f;
};

}  // namespace vk
