#pragma once

#include <string>

#include "core/money_holder.h"
#include "core/money_reason.h"
#include "platform/core/reflect.h"

namespace vk {

class Text;
class BankDrawer;
class ObjectTemplate;

// The whole-dollar text of a cash amount: whole amounts show without decimals.
std::string CashText(float amount);

// The player's two currencies: cash (mirrored in "TotalMoney") and diamonds ("Diamonds").
// Spending cash also takes it out of the vault counter, so that the two move together; the
// callers that bring cash in deposit into the vault themselves before AddPoints.
//
// Reached as scene().Instance<ScoreManager>(); the last one created wins.
class ScoreManager : public Component, public MoneyHolder {
    VK_COMPONENT(ScoreManager)
  public:
    // The cash total is whole dollars kept as the float "TotalMoney": a float holds every
    // whole dollar up to 2^24 and no further, so the total stops there rather than losing
    // a fee to rounding.
    static constexpr std::int64_t kMaxCash = std::int64_t{1} << 24;

    float TotalCoins = 0.0f;
    int diamonds = 0;
    // The amount of the last cash addition or subtraction, shared by every instance.
    static float Coins;

    GameObject* Vault = nullptr;  // carries the vault's Counter
    Text* Totalcoins = nullptr;
    Text* CoinText = nullptr;
    Text* animBoxTXT = nullptr;  // may be absent
    Text* DiamondText = nullptr;
    std::string coins;  // the money clip, played on this object's AudioSource

    // Effect templates, the canvases their copies are made under, and the spawn intervals.
    const ObjectTemplate* cashGainIcon = nullptr;
    const ObjectTemplate* diamondGainIcon = nullptr;
    const ObjectTemplate* cashGainAmount = nullptr;
    const ObjectTemplate* cashLossAmount = nullptr;
    const ObjectTemplate* diamondLossAmount = nullptr;
    const ObjectTemplate* diamondGainAmount = nullptr;
    const ObjectTemplate* levelGainAmount = nullptr;
    GameObject* canvasRect = nullptr;
    GameObject* CcanvasRect = nullptr;
    GameObject* DcanvasRect = nullptr;
    GameObject* LevelcanvasRect = nullptr;
    float spawnInter = 0.1f;
    float spawnInterval = 0.1f;
    float bspawnInter = 0.1f;
    float MspawnInter = 0.1f;
    float DspawnInter = 0.1f;
    float DdspawnInter = 0.1f;
    float LvlspawnInter = 0.1f;

    void Awake() override;
    void Update() override;

    void AddPoints(float pointsToAdd);
    void Subpoint(int pointsToAdd);
    // The same, naming why the cash comes or goes (a fee, a reward, a charge) for the ledger.
    void AddPointsFor(float pointsToAdd, MoneyReason why);
    void SubpointFor(int pointsToAdd, MoneyReason why);
    void AddCash(int cash);
    void AddDiamonds(int amount);
    bool SpendDiamonds(int amount);
    void TextUpdate();
    void LoadCurrencies();
    void SaveCurrencies();
    void MoneySound();
    void AddBonus(float amount);
    void SubBonus(float amount);
    void AddDiamond_text(float amount);
    void SubDiamond_text(float amount);
    void LevelUp_text();
    void reset();

    // The vault's counter, or nullptr when the scene gave none.
    BankDrawer* VaultDrawer() const;

    static void Reflect(TypeBuilder<ScoreManager>& t);

    // As a holder of money: the cash total.
    MoneyPool MoneyKind() const override { return MoneyPool::CashTotal; }
    const Component& MoneyOwner() const override { return *this; }
    std::int64_t MoneyHeld() const override;
    std::int64_t MoneyCapacity() const override { return kMaxCash; }

  protected:
    void ApplyMoney(std::int64_t delta) override;

  private:
    void SaveTotal();
    bool warnedFull_ = false;
    Routine CashGainRoutine();
    Routine DiamondGainRoutine(int icons);
    Routine AmountRoutine(const ObjectTemplate* effect, GameObject* canvas, float amount);
    GameObject* SpawnEffect(const ObjectTemplate* effect, GameObject* canvas, const char* what);
    void PulseCoinText();
    void ShowTotal();
    void ShowDiamonds();
};

}  // namespace vk
