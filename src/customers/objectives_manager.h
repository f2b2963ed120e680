#pragma once

#include <string>
#include <vector>

#include "platform/core/reflect.h"

namespace vk {

class Text;

// One entry of the objectives list: its text, the marker over its place and its arrow.
class Objective : public Component {
    VK_COMPONENT(Objective)
  public:
    std::string Obj_Detail;
    GameObject* Obj_Marker = nullptr;
    GameObject* Obj_Arrow = nullptr;
    // The saved flag that completes this objective once it is 1; empty: completed by a call.
    std::string DoneWhenKey;
    // The onboarding step ("num") from which this objective counts as done; -1: none. The
    // card then follows the task line step by step.
    int DoneAtStep = -1;

    static void Reflect(TypeBuilder<Objective>& t);
};

// The list of objectives and the current one, saved as "Objective". One per scene: a second
// copy destroys its own object.
class ObjectivesManager : public Component {
    VK_COMPONENT(ObjectivesManager)
  public:
    static constexpr const char* kAllDone = "All objectives completed!";

    Text* objectiveTXT = nullptr;
    std::vector<Objective*> AllTask;
    int currunttaks = 0;

    void Awake() override;
    void Start() override;
    // Completes the current objective once its saved flag is set.
    void Update() override;

    void SetText();
    void EnableArrow();
    void EnableMarker();
    void CompleteObjective();
    void SetNextObjective();
    int GetCurruntObjective() const { return currunttaks; }

    static void Reflect(TypeBuilder<ObjectivesManager>& t);

  private:
    const Objective* Current() const;
};

}  // namespace vk
