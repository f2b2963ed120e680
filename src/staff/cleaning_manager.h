#pragma once

#include <string>
#include <vector>

#include "platform/core/reflect.h"

namespace vk {

// The one generator of the daily dirty spots and the owner of the bank's clean state, which
// the day end asks for. From the second day on a batch shows up at a random moment of the day;
// the automatic cleaner, when hired, sweeps it by itself. Reached as Instance<CleaningManager>().
class CleaningManager : public Component {
    VK_COMPONENT(CleaningManager)
  public:
    const ObjectTemplate* spotTemplate = nullptr;
    int numberOfCheckpoints = 10;
    // Width along x (x) and depth along z (y) of the area the batch is spread over.
    Vec3 spawnAreaSize{20.0f, 20.0f, 0.0f};
    Vec3 spawnAreaCenter{0.0f};
    std::vector<GameObject*> Trash;  // the batch's spots not yet swept
    bool Cleaned = false;
    std::vector<int> generateTImes{50, 100, 150};
    int GenerateTime = 0;
    GameObject* CleaningBot = nullptr;
    bool hired = false;
    std::string botkey;
    GameObject* HiringCheckpoint = nullptr;

    void Awake() override;
    void Start() override;

    // Schedules today's batch (start of play and every new day).
    void GenerateTrash();
    // A swept spot leaves the batch; the last one makes the bank clean.
    void ChecKCleanness(GameObject* TrashObject);
    // The automatic cleaner was earned at its station.
    void Hire_Cleaning_bot();
    // A spot that is gone (the automatic cleaner took it) leaves the list and judges nothing.
    void Forget(const GameObject* spot);
    bool batchPending() const { return batch_.IsRunning(); }

    static void Reflect(TypeBuilder<CleaningManager>& t);

  private:
    Routine Batch();
    RoutineHandle batch_;
};

}  // namespace vk
