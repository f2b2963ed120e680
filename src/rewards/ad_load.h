#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/reflect.h"

namespace vk {

class Text;

// The short loading panel shown between steps (the day end, the menu): a wait, a fill from
// 0 % to 100 %, a wait, then the caller's action. A newer panel replaces an older one, also
// one from an earlier scene: the panel survives scene changes, reached as Instance<AdLoad>() in
// the scene that made it and KeptInstance<AdLoad>() from any other. `loadingCanvas` must be
// a child, not the panel's own object: hiding the object that runs the panel would stop it.
class AdLoad : public Component {
    VK_COMPONENT(AdLoad)
  public:
    float timeBeforeLoad = 1.0f;
    float LoadingTime = 1.0f;
    float timeafterLoad = 1.0f;
    GameObject* loadingCanvas = nullptr;
    Text* loadingText = nullptr;
    float progress = 0.0f;

    void Awake() override;

    // Shows the panel and runs `onComplete` when it is done; the panel then hides unless
    // `SceneShift` (a scene change takes it away instead). A second call while one runs
    // starts the fill over; every action handed in still runs, in the order given.
    void ShowPanel(std::function<void()> onComplete, bool SceneShift);
    // The panel as a scene binding: no action.
    void ShowPanelOnly(bool SceneShift) { ShowPanel(nullptr, SceneShift); }

    bool IsShowing() const { return running_.IsRunning(); }

    static void Reflect(TypeBuilder<AdLoad>& t);

  private:
    Routine Run();
    void SetProgress(float value);

    RoutineHandle running_;
    std::vector<std::function<void()>> pending_;
    bool sceneShift_ = false;
    // While the actions run, a new ShowPanel cannot stop the routine that is calling it; the
    // routine goes round once more instead.
    bool completing_ = false;
    bool again_ = false;
};

// The percentage text of a fill: "0%" ... "100%", rounded half to even.
std::string LoadingPercentText(float progress);

}  // namespace vk
