/*
 * When the component is disabled, releases both pick and drop on every holder the search returns,
 * not just the first.
 */
#include "cash/cashbutton_disable.h"

#include "cash/player_object_holder_manager.h"
#include "platform/core/scene.h"

namespace vk {

void Cashbutton_disable::OnDisable() {
    for (auto* holder : scene().FindObjectsOfType<PlayerObjectHolderManager>(true)) {
        holder->OnPickReleased();
        holder->OnDropReleased();
    }
}

void Cashbutton_disable::Reflect(TypeBuilder<Cashbutton_disable>&) {}

}  // namespace vk
