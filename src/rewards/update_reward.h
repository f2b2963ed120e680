#pragma once

#include <string>

#include "platform/core/reflect.h"

namespace vk {

class Text;

// A one-time gift of diamonds after the game was updated: twice the level, once.
class UpdateReward : public Component {
    VK_COMPONENT(UpdateReward)
  public:
    GameObject* Popup = nullptr;
    Text* Detail = nullptr;

    void Start() override;
    void OnGameUpdated(const std::string& version);

    static void Reflect(TypeBuilder<UpdateReward>& t);
};

}  // namespace vk
