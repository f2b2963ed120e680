#pragma once

#include "platform/core/reflect.h"
#include "platform/tween/tween_options.h"

namespace vk {

// The bank's open/closed sign: it turns to show the state and is the switch that lets
// customers come. The last one created is the scene's Instance<OpenCloseSignAnimation>().
class OpenCloseSignAnimation : public Component {
    VK_COMPONENT(OpenCloseSignAnimation)
  public:
    static constexpr float kOpenYaw = 180.0f;
    static constexpr float kClosedYaw = 0.0f;

    GameObject* m_OpenSign = nullptr;
    float m_ScaleDuration = 0.5f;
    bool BanKOpen = false;

    void Awake() override;
    void OnDestroy() override;

    // Turns the sign to open and lets customers come.
    void open();
    // Turns the sign to closed and stops customers coming.
    void Close();
    // The turn alone.
    void ChangeSign(bool opened);

    bool IsTurning() const;

    static void Reflect(TypeBuilder<OpenCloseSignAnimation>& t);

  private:
    TweenId turn_ = 0;
};

}  // namespace vk
