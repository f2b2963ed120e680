#pragma once

#include <string>
#include <vector>

#include "platform/core/reflect.h"

namespace vk {

class MusicOn;
class Slider;

// The sound and camera settings shared by the menu and the game: music on/off, sound effects
// on/off, the camera's turn rate. One per scene, reachable as Instance<SettingMusic>(); the
// game opens its panel with SettingsPanelWanted.
//
// Each pair of buttons shows [0] while that sound is off and [1] while it is on.
class SettingMusic : public Component {
    VK_COMPONENT(SettingMusic)
  public:
    static constexpr const char* SensitivityKey = "Sensitivity";
    static constexpr float kDefaultSensitivity = 6.0f;

    std::vector<GameObject*> SoundButtons;
    std::vector<GameObject*> MusicButtons;
    GameObject* setting = nullptr;
    std::string ButonClick = "click";
    MusicOn* BackgroundMusic = nullptr;
    Slider* sensitivitySlider = nullptr;
    float minSensitivity = 3.0f;
    float maxSensitivity = 9.0f;
    float CurrentSensitivity = kDefaultSensitivity;

    void Awake() override;
    void Start() override;

    void OffMusic();
    void OnMusic();
    void OffSoundEffect();
    void OnSoundEffect();
    void ok();
    void Firsttime();
    void UpdateSensitivity();
    void ButtonClickSound();
    // Shows or hides the settings panel; false when there is none.
    bool ShowPanel(bool shown);

    static void Reflect(TypeBuilder<SettingMusic>& t);

  private:
    static void ShowPair(const std::vector<GameObject*>& pair, bool on);
    void StorePref(const char* key, int value);
    void SetMusicSource(bool on);
};

}  // namespace vk
