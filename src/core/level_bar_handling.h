#pragma once

#include <vector>

#include "platform/core/reflect.h"

namespace vk {

class Image;
class Text;

// The level and the points toward the next one: the level bar, completing a level, the
// level-up panel, and each level's unlocks once the level-up prize was taken.
// Reached as Instance<LevelBarHandling>(); the first one created stays.
class LevelBarHandling : public Component {
    VK_COMPONENT(LevelBarHandling)
  public:
    int currentLevel = 1;
    float currentPoints = 0.0f;
    // Entry n is what completing level n needs; entry 0 is unused.
    std::vector<int> pointsRequiredPerLevel;
    Image* barImage = nullptr;
    Text* Level = nullptr;
    // Set when level 2 opens the withdrawal desk; the next LeaveCounter turns the camera there.
    bool movetoWithdrawDesk = false;
    GameObject* LevelUp_Panle = nullptr;
    GameObject* LevelcanvasRect = nullptr;
    GameObject* LevelBarPos = nullptr;
    float LvlspawnInter = 0.1f;
    // The flying "+points" effect (a CoinAnimator that flies to LevelBarPos).
    const ObjectTemplate* pointsEffect = nullptr;

    void Awake() override;
    void Start() override;

    void AddPoints(float points);
    void WaitforLevelUp_Panle();
    void levelpoints_text(float amount);
    void UpdateBar();
    void SaveProgress();
    void LoadProgress();
    void checklock();
    void CompleteLevel();
    // Moves the onboarding past a step that waits for a level already reached.
    void CatchUpOnboarding();

    // The points completing `level` needs; 0 when the table has no entry for it.
    int PointsRequired(int level) const;
    // Whether the table holds an entry for `level`.
    bool HasEntry(int level) const;
    // The last level the table describes (0 with an empty table).
    int LastLevel() const;

    static void Reflect(TypeBuilder<LevelBarHandling>& t);

  private:
    // The level the bar measures against: the current one, or the last one past the table.
    int BarLevel() const;
    // Runs the unlock row of `level` when its key is still 0; `current` marks the row of the
    // level just reached (its key-less steps run only then).
    void ApplyLevelRow(int level, bool current);
};

}  // namespace vk
