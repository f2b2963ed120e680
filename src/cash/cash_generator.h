#pragma once

#include <string>
#include <vector>

#include "platform/core/reflect.h"

namespace vk {

class ObjectTemplate;

// The loose cash objects: stacks made on the generated-cash table and the desks' drop areas,
// picked one at a time into the player's hand and laid down at a desk or stacked in the vault.
// Laid-down objects survive a restart through "dropped_positions".
class CashGenerator : public Component {
    VK_COMPONENT(CashGenerator)
  public:
    static constexpr int kPerVaultPlace = 10;
    // More saved positions than this is not a record the game wrote.
    static constexpr std::size_t kMaxSavedPositions = 2000;

    const ObjectTemplate* cashTemplate = nullptr;
    GameObject* spawnArea = nullptr;
    GameObject* LoanRecDropArea = nullptr;
    GameObject* BillsDropArea = nullptr;
    GameObject* dropArea = nullptr;
    GameObject* LoanDropArea = nullptr;
    std::vector<GameObject*> dropPositions;
    GameObject* handPosition = nullptr;
    Vec3 pickupOffset{0.0f, 0.1f, 0.0f};

    std::vector<GameObject*> spawnedCash;
    std::vector<Vec3> spawnedPositions;
    std::vector<GameObject*> droppedCash;
    std::vector<Vec3> droppedPositions;
    int pickedCashCount = 0;
    int droppedCashCount = 0;
    int droppedCashCountVault = 0;
    bool Cash_WithdrawTable = false;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

    void SpawnCash();
    void SpawnCashLoanRec();
    void SpawnCashBills();
    void PickNearestCash();
    void PickDroppedCash();
    void DropCash();
    void DropLoanCash();
    void DropCashAtVault();
    void RemoveDroppedCash();
    void RemovePickedCash();
    void CheckCashOnWithdrawlTable();

    // Objects in the hand now (children of the hand point).
    int HeldCount() const;
    // The vault places hold no more objects.
    bool VaultFull() const;

    // "x,y,z;x,y,z": what is saved, and back. ParsePositions returns false for a record that
    // is not one the game wrote (then `out` is empty and `why` says what is wrong).
    static std::string FormatPositions(const std::vector<Vec3>& positions);
    static bool ParsePositions(const std::string& record, std::vector<Vec3>& out, std::string& why);

    static void Reflect(TypeBuilder<CashGenerator>& t);

  private:
    void SpawnAt(GameObject* area);
    GameObject* MakeObject(const Vec3& position);
    GameObject* LastHeld() const;
    void LayDown(GameObject* area);
    void SaveDroppedPositions();
    void RestoreDropped();
    bool NearVaultPlace(const Vec3& p) const;
};

}  // namespace vk
