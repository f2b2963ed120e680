#pragma once

#include <vector>

#include "core/money_holder.h"
#include "core/money_reason.h"
#include "platform/core/reflect.h"

namespace vk {

class Button;
class Counter;
class Text;

// The gold bar station in the vault: cash or videos buy bars, and once a minute the bars' income
// ($500 each) is laid on the generated-cash table. Its object is the onboarding tracker's
// GoldCheckpoint, hidden until the onboarding reaches it.
class CashToGoldConversion : public Component, public MoneyHolder {
    VK_COMPONENT(CashToGoldConversion)
  public:
    static constexpr int kBarValue = 10000;
    static constexpr int kIncomePerBar = 500;
    static constexpr int kGoldCap = 250000;  // 25 bars; no sale past it

    int CashAmount = 0;
    int GoldBars = 0;
    int MaxGoldBars = 20;
    int CashPerGoldBar = 5000;
    float generationTimer = 60.0f;
    float currentTimer = 60.0f;
    int CashGernated = 0;
    int num = 0;
    // Income laid on the table since the scene started (for reports; not saved).
    int IncomeLaid = 0;

    std::vector<GameObject*> GoldPlates;
    Counter* CashGeneratedTable = nullptr;
    GameObject* Timer = nullptr;
    Text* timerText = nullptr;
    Text* GoldBartext = nullptr;
    GameObject* Popup = nullptr;
    Text* Popuptext = nullptr;
    Text* PriceText = nullptr;
    GameObject* Popuplock = nullptr;
    Button* b_Cash = nullptr;
    Button* b_Free = nullptr;
    Text* videoCount = nullptr;
    Text* TotalVideo = nullptr;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(GameObject& other) override;
    void OnTriggerExit(GameObject& other) override;

    // What the player's entering and leaving the station's volume does.
    void EnterStation();
    void LeaveStation();

    void AddCash();
    void AddCash_WatchVideo();
    void AddCash_WatchVideo_Two();
    void OnboardingPurchase();
    void StartOnboardingPurchase();
    void pickCashOnboarding();
    // A saved game resuming at the station's step: the hidden station shows itself and its
    // guidance (the station cannot, as a hidden object does not start).
    static void ResumeOnboarding(Scene& scene);
    void GenerateCash();
    void UpdateGoldBundles();

    // The price of the next bar for `bars` owned: 5000, 7500, then 10000.
    static int PriceFor(int bars);
    // Bars that earn: at most MaxGoldBars of those owned.
    int EarningBars() const;

    static void Reflect(TypeBuilder<CashToGoldConversion>& t);

    // The gold's value, as the bank's money moves see it.
    MoneyPool MoneyKind() const override { return MoneyPool::Gold; }
    const Component& MoneyOwner() const override { return *this; }
    std::int64_t MoneyHeld() const override { return CashAmount; }
    std::int64_t MoneyCapacity() const override { return kGoldCap; }
    std::string MoneySavedKey() const override { return "money"; }

  protected:
    void ApplyMoney(std::int64_t delta) override;

  private:
    void ShowPopupFor();
    bool AtGoldLimit();
    void GainBar(MoneyReason why);
    void ShowTimerText();
    void ShowVideoNotAvailable();
};

}  // namespace vk
