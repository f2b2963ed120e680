#pragma once

#include "cash/departments.h"

namespace vk {

class Button;
class DeskData;
class GameManager;
class Scene;

// The terminal's side of the department table: each department's desk data and the buttons
// its screen offers, one row per department in Countertype order.
struct DeskRow {
    // The department's desk data component, or nullptr (none in the scene, or no desk).
    DeskData* (*deskData)(Scene& scene) = nullptr;
    // Completes the transaction once the typed amount matches.
    Button* GameManager::*next = nullptr;
    // Shown instead while the drawer cannot take (or pay) the amount; the investment desk
    // has none.
    Button* GameManager::*drawerButton = nullptr;
};

const DeskRow& DeskOf(Countertype department);

}  // namespace vk
