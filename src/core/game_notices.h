#pragma once

#include <string>

namespace vk {

class GameObject;
class Text;

// The two shared texts of the screen: the task line and the notice on its background. A part
// of the GameManager, which times the notice.
struct GameNotices {
    Text* CurrentTaskText = nullptr;
    Text* Unlock_Text = nullptr;
    GameObject* Unlock_Text_Bg = nullptr;

    void ShowNotice(const std::string& message) const;
    void ClearNotice() const;
    void SetTask(const std::string& task) const;
};

}  // namespace vk
