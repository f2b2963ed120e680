#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/reflect.h"

namespace vk {

class Image;
class Text;
struct AsyncSceneLoad;

// The loading scene's pictures and tips, each cycling in order on its own interval.
class LoadingScreenManager : public Component {
    VK_COMPONENT(LoadingScreenManager)
  public:
    Image* backgroundImage = nullptr;
    Text* loadingText = nullptr;
    std::vector<std::string> backgroundImages;  // picture names, as an Image's sprite
    std::vector<std::string> loadingTips;
    float imageChangeInterval = 3.0f;
    float tipChangeInterval = 2.0f;
    int imageIndex = 0;
    int tipIndex = 0;

    void Start() override;

    static void Reflect(TypeBuilder<LoadingScreenManager>& t);

  private:
    Routine CycleImages();
    Routine CycleTips();
};

// Loads `sceneToLoad` a second after the loading scene opens, showing the progress.
class LoadingScript : public Component {
    VK_COMPONENT(LoadingScript)
  public:
    static constexpr float kStartDelay = 1.0f;

    std::string sceneToLoad = "MainScene";
    Text* loadingText = nullptr;

    void Start() override;

    static void Reflect(TypeBuilder<LoadingScript>& t);

  private:
    Routine Load();
    std::shared_ptr<AsyncSceneLoad> load_;
};

// Hides the loading panel's canvas when a scene opens.
class CheckActiveLoading : public Component {
    VK_COMPONENT(CheckActiveLoading)
  public:
    GameObject* LoadingCanvas = nullptr;

    void Awake() override;

    static void Reflect(TypeBuilder<CheckActiveLoading>& t);
};

}  // namespace vk
