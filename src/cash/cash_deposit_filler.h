#pragma once

#include <string>
#include <vector>

#include "platform/core/reflect.h"

namespace vk {

class Image;
class Text;

// The two meters in the vault: the deposit meter of the last ten amounts laid on the cash
// table, and the vault meter filling toward its capacity as loose cash is stacked there.
class CashDepositFiller : public Component {
    VK_COMPONENT(CashDepositFiller)
  public:
    static constexpr std::size_t kHistory = 10;

    Image* fillImage = nullptr;
    Text* amountText = nullptr;
    int maxFillValue = 10;
    float currentFillValue = 0.0f;
    int cumulativeAmount = 0;
    std::vector<int> lastTenAmounts;
    Image* vaultFillImage = nullptr;
    Text* vaultAmountText = nullptr;
    int maxVaultCapacity = 10000;
    std::vector<int> vaultAmounts;
    int vaultCumulativeAmount = 0;
    float vaultFillValue = 0.0f;
    int amountToDecrease = 0;

    void Awake() override;
    void Start() override;

    void EnterAmount(int amount);
    void DecreaseAmount();
    void AddToVault(int amount);
    void EnterAmountInVault();
    void SaveData();
    void LoadData();

    static std::string JoinAmounts(const std::vector<int>& amounts);
    // Integers joined by ","; blank entries are skipped. False (and `out` empty) when an entry
    // is not a whole non-negative number.
    static bool ParseAmounts(const std::string& record, std::vector<int>& out);

    static void Reflect(TypeBuilder<CashDepositFiller>& t);

  private:
    void RefreshDeposit();
    void RefreshVault();
    void SaveVaultText();
};

}  // namespace vk
