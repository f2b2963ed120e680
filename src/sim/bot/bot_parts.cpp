/*
 * Gathers the scene components the bot works with into one struct of plain pointers, which
 * BotPlayer::BeforeFrame fills anew whenever it starts play afresh.
 */
#include "sim/bot/bot_parts.h"

#include "cash/counter.h"
#include "cash/player_object_holder_manager.h"
#include "core/level_bar_handling.h"
#include "core/timer_and_health_manager.h"
#include "customers/door_scanner.h"
#include "customers/interactable.h"
#include "customers/interactable_raycast.h"
#include "customers/pc_manager.h"
#include "platform/core/scene.h"
#include "player/player_move.h"
#include "staff/employees_manager.h"

namespace vk {

// The pointers are borrowed from the scene, and users must expect null: BotPlayer::Level, for one,
// falls back to 1 without a level bar.
BotParts BotParts::Find(Scene& scene) {
    BotParts p;
    p.clock = scene.FindObjectOfType<TimerAndHealthManager>(true);
    p.levels = scene.FindObjectOfType<LevelBarHandling>(true);
    p.scanner = scene.FindObjectOfType<DoorScanner>(true);
    p.staff = scene.FindObjectOfType<EmployeesManager>(true);
    p.hands = scene.FindObjectOfType<PlayerObjectHolderManager>(true);
    p.move = scene.FindObjectOfType<PlayerMove>(true);
    p.ray = scene.FindObjectOfType<interactableRaycast>(true);
    // The registered instance is preferred; the search through the scene is only the fallback.
    p.pc = scene.Instance<PcManager>();
    if (!p.pc) p.pc = scene.FindObjectOfType<PcManager>(true);
    p.counters = scene.FindObjectsOfType<Counter>(true);
    p.points = scene.FindObjectsOfType<Interactable>(true);
    return p;
}

}  // namespace vk
