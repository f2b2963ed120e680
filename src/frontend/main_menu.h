#pragma once

#include <functional>
#include <string>

#include "platform/core/reflect.h"

namespace vk {

class AudioSource;
class Text;

// The main menu's buttons: play, settings, the exit confirmation, the store links, and the
// entries to the daily reward and the shop's video offers.
class MainMenu : public Component {
    VK_COMPONENT(MainMenu)
  public:
    // The input button the back key (Escape) stands for.
    static constexpr const char* kBackButton = "Cancel";

    GameObject* mainCanvas = nullptr;
    GameObject* exitPanel = nullptr;
    GameObject* MainMenuPanel = nullptr;
    GameObject* dailyReward = nullptr;
    GameObject* VideoNotAvailible = nullptr;
    GameObject* Congratulation = nullptr;
    GameObject* shopRewards = nullptr;
    Text* Congratulationtext = nullptr;
    Text* text1500 = nullptr;
    Text* text2500 = nullptr;
    std::string click = "click";
    std::string BGmusic = "menu_music";
    AudioSource* audioSource = nullptr;
    int WatchCount1500 = 0;
    int WatchCount2500 = 0;
    std::string moreGamesAddress;
    std::string rateUsAddress;

    void Start() override;
    void Update() override;

    void Play();
    void Setting();
    void SettingOff();
    void menuOn();
    void Exit();
    void ExitOpen();
    void ExitNot();
    void More_Games();
    void Rate_us();
    void Closecongrats();
    void ClosenotAvail();
    void ClickSound();
    // The entries to the daily reward and the shop's video offers.
    void DailyRewardOpen();
    void DailyRewardClose();
    void ShopRewardsOpen();
    void ShopRewardsClose();

    static void Reflect(TypeBuilder<MainMenu>& t);

  private:
    GameObject* SettingsPanel() const;
    // The loading panel's short break first, where the scene has one.
    void AfterLoadingPanel(std::function<void()> then);
};

}  // namespace vk
