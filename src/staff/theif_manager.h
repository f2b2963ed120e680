#pragma once

#include <string>
#include <vector>

#include "platform/core/reflect.h"

namespace vk {

class AudioSource;
class SecurityAIManager;
class Text;
class TheifAI;

// Robberies: on a robbery day, with a well-filled vault, a pick made while carrying a lot of
// cash sets off the alarm and a gang runs in to the desks. Without guards they take every
// listed drawer and the carried cash; with guards the squad arrests them. At most one robbery
// a day, also across a restart. Reached as Instance<TheifManager>().
class TheifManager : public Component {
    VK_COMPONENT(TheifManager)
  public:
    static constexpr int kGuardPrice = 10000;
    static constexpr float kSquadDelay = 4.0f;

    const ObjectTemplate* theifTemplate = nullptr;
    int TotalTheivs = 0;
    GameObject* StartPoint = nullptr;
    std::vector<GameObject*> Counters;     // thief i runs to Counters[i]
    std::vector<GameObject*> AllCounters;  // the drawers a robbery empties
    GameObject* CashInHand = nullptr;
    int CashInVault = 8000;
    std::vector<int> SkipTheseDays{4,  8,  12, 16, 20, 24, 28, 32, 36, 40, 44, 46, 50,
                                   52, 56, 60, 64, 68, 72, 76, 80, 84, 88, 92, 96, 100};
    bool RoberyOnceAday = false;
    std::vector<TheifAI*> Theives;
    bool isEmployeHired = false;
    std::string employeeKey;
    GameObject* security = nullptr;
    SecurityAIManager* ref_Security = nullptr;
    GameObject* HiringSecurityCheckPoint = nullptr;
    GameObject* Popuphire = nullptr;
    GameObject* Theif_Notification = nullptr;
    AudioSource* alertSound = nullptr;
    GameObject* alert = nullptr;
    GameObject* restoreCoins = nullptr;
    Text* coinsText = nullptr;

    void Awake() override;
    void Start() override;

    void Start_Robbery();
    bool Day_IS_Even() const;
    bool VaultHasCash() const;
    void Unlock();
    void Unlock_cash();
    void CheckSecurityLock();
    void StealEverything();
    void StartLoot();
    // The alarm on the manager's own object.
    void SetAlarm(bool on);

    // What happened in this run, for the bot and the checks.
    int robberies() const { return robberies_; }
    int stolenTotal() const { return stolen_; }
    bool robberyUnderWay() const { return !Theives.empty() || spawning_.IsRunning(); }
    void Forget(const TheifAI* thief);

    static void Reflect(TypeBuilder<TheifManager>& t);

  private:
    Routine SpawnThieves();
    Routine SendSquad();
    void HireGuards();

    RoutineHandle spawning_;
    int robberies_ = 0;
    int stolen_ = 0;
};

}  // namespace vk
