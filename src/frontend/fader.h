#pragma once

#include "platform/core/reflect.h"

namespace vk {

class Image;

enum class FadeAction { FadeIn = 0, FadeOut = 1, FadeInAndOut = 2, FadeOutAndIn = 3 };

// The full-screen fader between scenes: the image's opacity goes up or down in 21 steps of
// 0.05. One per scene, reachable as Instance<Fader>(); the game asks for fades with FadeWanted.
// The image should sit on a child object: hiding the fader's own object would stop its fade.
class Fader : public Component {
    VK_COMPONENT(Fader)
  public:
    static constexpr int kSteps = 21;
    static constexpr float kStep = 0.05f;
    static constexpr float kStepSeconds = 0.005f;

    Vec3 color = Vec3(0.0f);
    Image* image = nullptr;
    float waitTime = 0.5f;
    float colorValue = 0.0f;
    bool inFade = false;

    void Awake() override;
    // Takes the action's number, as buttons and the game pass it.
    void Fade(int fadeAction);

    static void Reflect(TypeBuilder<Fader>& t);

  private:
    Routine Run(FadeAction action);
    void Step(float direction);
    void Paint();
    void ShowImage(bool shown);

    RoutineHandle running_;
};

}  // namespace vk
