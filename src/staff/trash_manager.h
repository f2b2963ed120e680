#pragma once

#include <string>
#include <vector>

#include "platform/core/reflect.h"

namespace vk {

// Trash bags on the floor and the cleaner employee who carries them away. Lives on the
// GameManager's object; reached as Instance<TrashManager>().
class TrashManager : public Component {
    VK_COMPONENT(TrashManager)
  public:
    const ObjectTemplate* trashBag = nullptr;
    std::vector<GameObject*> trashList;  // oldest first
    GameObject* plane = nullptr;
    float spawnDelay = 1.0f;
    GameObject* CleanerEmployee = nullptr;
    std::string employeeKeys;
    int cleanerEmployeeP = 0;
    bool isEmployeHired = false;
    GameObject* trashBin = nullptr;
    GameObject* TextBox = nullptr;
    // How many bags each new day scatters over the plane, and over what size.
    int bagsPerDay = 3;
    Vec3 scatterSize{10.0f, 0.0f, 6.0f};

    void Awake() override;
    void OnEnable() override;
    void Start() override;

    void Unlock();
    void removeTrashfromHand();
    void removeTrash();
    void SpawnObjectsWithDelay(int spawnCount, Vec3 planeSize);
    void SpawnObject(Vec3 planeSize);
    int bagsCarried() const { return carried_; }

    static void Reflect(TypeBuilder<TrashManager>& t);

  private:
    Routine Scatter(int spawnCount, Vec3 planeSize);
    bool hintShown_ = false;
    int carried_ = 0;
};

// The hire button of the cleaner employee's station.
class OpenCleanerPurchasePanel : public Component {
    VK_COMPONENT(OpenCleanerPurchasePanel)
  public:
    void Hire();
    static void Reflect(TypeBuilder<OpenCleanerPurchasePanel>& t);
};

// Hides the trash hint once the player has emptied a bag into the bin.
class checkonboarding : public Component {
    VK_COMPONENT(checkonboarding)
  public:
    void Start() override;
    static void Reflect(TypeBuilder<checkonboarding>& t);
};

}  // namespace vk
