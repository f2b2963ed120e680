#pragma once

#include <vector>

namespace vk {

class Counter;
class DoorScanner;
class EmployeesManager;
class Interactable;
class LevelBarHandling;
class PcManager;
class PlayerMove;
class PlayerObjectHolderManager;
class Scene;
class TimerAndHealthManager;
class interactableRaycast;

// The bank's fixed parts the bot looks at, found once per scene: they come with the scene and
// stay as long as it, and searching the scene for them every frame would cost more than the
// frame itself.
struct BotParts {
    TimerAndHealthManager* clock = nullptr;
    LevelBarHandling* levels = nullptr;
    DoorScanner* scanner = nullptr;
    EmployeesManager* staff = nullptr;
    PlayerObjectHolderManager* hands = nullptr;
    PlayerMove* move = nullptr;
    interactableRaycast* ray = nullptr;
    PcManager* pc = nullptr;
    std::vector<Counter*> counters;
    std::vector<Interactable*> points;

    static BotParts Find(Scene& scene);
};

}  // namespace vk
