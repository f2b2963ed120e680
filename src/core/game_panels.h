#pragma once

#include <vector>

namespace vk {

class GameObject;
class Text;

// The panels and popups the game flow shows and hides: menu, shop and rewards, the level
// prizes, hiring, the day's covers and the layout buttons. A part of the GameManager.
struct GamePanels {
    GameObject* pausePopup = nullptr;
    GameObject* shop = nullptr;
    GameObject* Congratulation = nullptr;
    Text* Congratulationtext = nullptr;
    GameObject* VideoNotAvailible = nullptr;
    GameObject* NotEnogh_Diamonds = nullptr;
    GameObject* Level1_Panel = nullptr;
    GameObject* Level2_Panel = nullptr;
    GameObject* Level3_Panel = nullptr;
    GameObject* Level4_Panel = nullptr;
    GameObject* Level5_Panel = nullptr;
    GameObject* Level6_Panel = nullptr;
    GameObject* Level7_Panel = nullptr;
    GameObject* Level8_Panel = nullptr;
    GameObject* Level9_Panel = nullptr;
    GameObject* Level10_Panel = nullptr;
    GameObject* HirePanel_Panel = nullptr;
    GameObject* HirePanel = nullptr;
    GameObject* Investment_counter_amount = nullptr;
    GameObject* DayEndPanel = nullptr;
    GameObject* DayEndCover = nullptr;
    GameObject* TimersCover = nullptr;
    GameObject* AdBreakPopup = nullptr;
    GameObject* confettiParticle = nullptr;
    GameObject* b_instant_dayend = nullptr;
    std::vector<GameObject*> Layoutbtns;
    Text* text1500 = nullptr;
    Text* text2500 = nullptr;
    Text* videoCountertxt = nullptr;
};

}  // namespace vk
