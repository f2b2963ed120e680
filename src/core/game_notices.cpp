/*
 * Writes the task line and the notice, skipping a text or background that is null. The notice's
 * background appears and disappears together with its text; the caller does the timing.
 */
#include "core/game_notices.h"

#include "platform/core/game_object.h"
#include "platform/ui/text.h"

namespace vk {

void GameNotices::ShowNotice(const std::string& message) const {
    if (Unlock_Text_Bg) Unlock_Text_Bg->SetActive(true);
    if (Unlock_Text) Unlock_Text->text = message;
}

void GameNotices::ClearNotice() const {
    if (Unlock_Text) Unlock_Text->text.clear();
    if (Unlock_Text_Bg) Unlock_Text_Bg->SetActive(false);
}

void GameNotices::SetTask(const std::string& task) const {
    if (CurrentTaskText) CurrentTaskText->text = task;
}

}  // namespace vk
