#pragma once

#include <string>

#include "core/money_holder.h"
#include "platform/core/reflect.h"

namespace vk {

class Text;
class Slider;

// The bank's cash machine: a balance of its own under a limit, and a lock that opens at
// level 3 (or by video). Customers' withdrawals never draw on the balance; the player fills
// it with carried bundles or a refill video.
class Atm : public Component, public MoneyHolder {
    VK_COMPONENT(Atm)
  public:
    static constexpr int kDefaultLimit = 1000;

    int Money = 0;
    int MoneyLimit = kDefaultLimit;
    int MaxMoneyLimit = 20000;
    std::string SavedMoneyKey = "SavedMoney";
    std::string SavedMoneyLimitKey;
    std::string LockKey;
    bool locked = true;
    bool UnlockedAtStart = false;
    int Prize = 1000;
    bool Depositlimit = false;
    bool WithDrawlimit = false;

    Text* counterText = nullptr;  // its parent object is the display panel
    Slider* moneySlider = nullptr;
    GameObject* lockeImage = nullptr;

    void Awake() override;
    void Start() override;

    void Deposit(int amount);
    void CanDeposit(int amount);
    void WithDraw(int amount);
    void CanWithDraw(int amount);
    void UpdateCounterText();
    void UpdateSlider();
    void Save();
    void Load();
    void SaveLimit();
    void LoadLimit();
    bool Islocked() const;
    void UnlockCounter();
    void WatchVideo_UnlockCounter();
    void WatchVideo_Refill();
    void IncreaseLimit(int Value);
    void Displaycanvasupdate();

    static void Reflect(TypeBuilder<Atm>& t);

    // Its balance, as the bank's money moves see it.
    MoneyPool MoneyKind() const override { return MoneyPool::Atm; }
    const Component& MoneyOwner() const override { return *this; }
    std::int64_t MoneyHeld() const override { return Money; }
    std::int64_t MoneyCapacity() const override { return MoneyLimit; }
    std::string MoneySavedKey() const override { return SavedMoneyKey; }
    std::string MoneyRefusal(bool giving, std::int64_t amount) const override;

  protected:
    void ApplyMoney(std::int64_t delta) override;

  private:
    void Flush();
};

}  // namespace vk
