#pragma once

#include <memory>
#include <string>

#include "platform/core/reflect.h"

namespace vk {

class Image;
struct AsyncSceneLoad;

// The splash at launch: preloads the bank behind a bar that fills in `loadDuration` seconds,
// then opens it once it is ready.
class Splash : public Component {
    VK_COMPONENT(Splash)
  public:
    static constexpr const char* kSceneToPreload = "MainScene";
    static constexpr float kPreloaded = 0.9f;
    static constexpr float kFirstOpenDelay = 10.0f;

    Image* loadingFiller = nullptr;
    float loadDuration = 14.0f;
    std::shared_ptr<AsyncSceneLoad> asyncLoad;
    bool hasLoaded = false;

    void Awake() override;
    void Update() override;

    void OpenPreloadedScene();
    void LoadNextScene();
    float progress() const;

    static void Reflect(TypeBuilder<Splash>& t);

  private:
    void MarkFirstOpen();
    void ReportProgress();

    bool saidReady_ = false;
};

// "45" for 45, "45.5" for 45.5: a percentage as the splash's log lines show it.
std::string PercentNumber(float percent);

}  // namespace vk
