#pragma once

// A small scene of made-up kinds for the interpreter's tests:
//
//   Bank            SimProbe (door -> Bank/Lobby, vault -> Bank/Desk, leave -> Hud/Leave)
//     Desk          SimVault (tray -> Bank/Desk/Tray)
//       Tray
//     Lobby
//   Annex           SimLine (desks -> both SimVaults, spots -> Bank/Lobby and null)
//     Desk          SimVault       (a second "Desk" and a second SimVault)
//   Lamp.v2         an object whose name holds a dot
//   Menu
//     Play          Button (click: SimProbe.Bump), Text "Play"
//     Label         Text "Welcome"
//   Shop            inactive
//     Buy           Button
//   Hud
//     Leave         Button, not interactable
//     Sprint        Button (down/up: SimProbe.held)

#include <string>
#include <vector>

#include "platform/core/reflect.h"
#include "sim/lib/sim_host.h"

namespace vk {

enum class SimMood { Calm = 0, Angry = 1, Sleepy = 2 };

class SimVault : public Component {
    VK_COMPONENT(SimVault)
  public:
    int gold = 10;
    GameObject* tray = nullptr;

    static void Reflect(TypeBuilder<SimVault>& t) {
        t.field("gold", &SimVault::gold).field("tray", &SimVault::tray);
    }
};

// Lists of references, as the game's queues and rows of anchors are.
class SimLine : public Component {
    VK_COMPONENT(SimLine)
  public:
    std::vector<SimVault*> desks;
    std::vector<GameObject*> spots;
    static void Reflect(TypeBuilder<SimLine>& t) {
        t.field("desks", &SimLine::desks).field("spots", &SimLine::spots);
    }
};

// A registered kind that the tiny scene never places.
class SimWallet : public Component {
    VK_COMPONENT(SimWallet)
  public:
    int coins = 0;
    static void Reflect(TypeBuilder<SimWallet>& t) { t.field("coins", &SimWallet::coins); }
};

class SimProbe : public Component {
    VK_COMPONENT(SimProbe)
  public:
    int count = 0;
    float speed = 1.5f;
    bool held = false;
    std::string label = "hi";
    Vec3 spot = Vec3(1.0f, 2.0f, 3.0f);
    SimMood mood = SimMood::Calm;
    GameObject* door = nullptr;
    GameObject* missing = nullptr;
    SimVault* vault = nullptr;
    Component* leave = nullptr;
    std::string greeting;
    int rewards = 0;
    int refusals = 0;

    void Bump();
    void Add(int n) { count += n; }
    void Greet(std::string who, bool loud) { greeting = loud ? who + "!" : who; }
    void Aim(Vec3 at) { spot = at; }
    void Link(SimVault* v) { vault = v; }
    void SetMood(SimMood m) { mood = m; }
    void Report();
    void Chime();
    void WatchAd();

    static void Reflect(TypeBuilder<SimProbe>& t);
};

// Registers the scene as "Tiny".
SceneRegistrar TinyScenes();

}  // namespace vk
