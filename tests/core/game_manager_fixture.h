/*
 * Builds a small but complete bank in code and gives tests short accessors to its parts. SetUp
 * registers the scene builders, then Load builds the main scene and runs one frame; the accessors
 * need that scene, so they come after Load. A test that wants another vault limit or more objects
 * sets vaultLimit or extra before Load, because Build reads them while it makes the scene. A
 * restart runs Build again, so objects have to be looked up anew afterwards, which the accessors
 * do on each call.
 */
#pragma once

// A small bank for the game-flow tests: the GameManager and the onboarding tracker with the
// currencies, the ledger, the vault and the counter registry, over a memory store with a
// scripted video service. The scene is registered as "MainScene", so Restart reloads it.

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "cash/counter.h"
#include "cash/rack_manager.h"
#include "core/bank_info.h"
#include "core/game_manager.h"
#include "core/score_manager.h"
#include "core/store_purchase.h"
#include "platform/media/audio_source.h"
#include "platform/media/look.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "scene/scene_catalog.h"
#include "support/small_bank.h"

namespace vk::testing {

struct SmallBank : EngineTest {
    // Build copies this into the vault's MoneyLimit. Once the bank is loaded, a test has to change
    // the limit on the vault itself.
    int vaultLimit = 10000;
    // More objects a test needs in the bank, made before the scene wakes.
    std::function<void(Scene&)> extra;

    void SetUp() override {
        // The game's own kinds claim their names before any test stand-in can.
        RegisterGameTypes();
        // The builder captures this fixture and runs at each load of the scene, so it uses
        // vaultLimit and extra as they stand at that moment.
        engine.scenes().Register("MainScene", [this](Scene& s) { Build(s); });
        // The menu scene needs no more than one object, as tests just check that it became the
        // active scene.
        engine.scenes().Register("MainMenu", [](Scene& s) { s.Spawn("Menu"); });
    }

    // Loads the bank and runs its first frame (every start of play).
    void Load() {
        // A failed load ends this method before the frame runs. The failure is recorded, but a
        // test body that called Load carries on with its next line.
        ASSERT_TRUE(engine.scenes().LoadScene("MainScene"));
        engine.StepFixed();
    }

    Scene& scene() { return *engine.scene(); }
    // A wrong name throws with that name in the message, so the test fails with a clear cause
    // instead of following a null pointer.
    GameObject& Obj(const std::string& name) {
        GameObject* o = scene().Find(name);
        if (!o) throw std::runtime_error("no object " + name);
        return *o;
    }
    GameManager& gm() { return *scene().Instance<GameManager>(); }
    storePurchase& tracker() { return *scene().Instance<storePurchase>(); }
    ScoreManager& score() { return *scene().Instance<ScoreManager>(); }
    Counter& vault() { return *Obj("Vault").GetComponent<Counter>(); }
    // A missing text gives a marker string, so a comparison fails with a readable value.
    std::string TextOf(Text* t) { return t ? t->text : "<no text>"; }
    // This is the object's own flag and not that of its parents: a child switched on under a
    // hidden parent still counts as shown.
    bool Shown(const std::string& name) { return Obj(name).activeSelf(); }
    // The object must carry an Indicator. Build gives one to TokenMachine, SignBoard, WithdrawDesk
    // and ReceptionTable.
    bool IndicatorOn(const std::string& name) {
        return Obj(name).GetComponent<Indicator>()->enabled();
    }
    float TimeScale() { return engine.clock().timeScale(); }

  private:
    GameObject& Add(Scene& s, const std::string& name, bool active = true,
                    Transform* parent = nullptr) {
        GameObject& o = s.CreateObject(name, parent);
        o.SetActive(active);
        return o;
    }
    Text* AddText(Scene& s, const std::string& name, bool active = true) {
        return &Add(s, name, active).AddComponent<Text>();
    }

    // The vault is made first because the racks and the score are both given a pointer to it.
    // Objects that a test expects to see switched on are made hidden, and those it expects to see
    // go away are made shown.
    void Build(Scene& s) {
        GameObject& vaultObj = Add(s, "Vault");
        auto& v = vaultObj.AddComponent<Counter>();
        v.Department = Countertype::BankVault;
        v.UnlockedAtStart = true;
        v.ForStaffUseOnly = true;
        v.MoneyLimit = vaultLimit;
        v.SavedMoneyKey = "VaultMoney";

        auto& racks = Add(s, "Racks").AddComponent<RackManager>();
        racks.Vault = &v;

        auto& sc = Add(s, "Score").AddComponent<ScoreManager>();
        // The score takes the vault's object, while the racks above take its Counter component.
        sc.Vault = &vaultObj;
        Add(s, "Ledger").AddComponent<BankInfo>();

        auto& tp = Add(s, "Tracker").AddComponent<storePurchase>();
        tp.GoldCheckpoint = &Add(s, "GoldCheckpoint", false);
        tp.Shop_btn_cover = &Add(s, "Shop_btn_cover", false);
        tp.SHop_onboarding = &Add(s, "SHop_onboarding", false);
        tp.VaultDoor1 = &Add(s, "VaultDoor1");

        GameObject& gmObj = Add(s, "GameManager");
        auto& src = gmObj.AddComponent<AudioSource>();
        // With this off, waking the scene does not start the source, so its sounds come from the
        // calls a test makes.
        src.playOnAwake = false;
        auto& g = gmObj.AddComponent<GameManager>();
        g.sounds.sound = &src;
        // Pointers to members let one loop fill all the clip fields. Each clip is named after its
        // field, so a test can tell from the recorded name which field was played.
        for (auto [field, clip] :
             std::initializer_list<std::pair<std::string GameSounds::*, const char*>>{
                 {&GameSounds::click, "click"},
                 {&GameSounds::pickCash, "pickCash"},
                 {&GameSounds::picksplash, "picksplash"},
                 {&GameSounds::levelup, "levelup"},
                 {&GameSounds::thankyou, "thankyou"},
                 {&GameSounds::door, "door"},
                 {&GameSounds::Scanning, "Scanning"},
                 {&GameSounds::dropNozzle, "dropNozzle"},
                 {&GameSounds::pickTrash, "pickTrash"},
                 {&GameSounds::dropTrash, "dropTrash"},
                 {&GameSounds::Atmfull, "Atmfull"},
                 {&GameSounds::Cashfull, "Cashfull"},
                 {&GameSounds::Nocash, "Nocash"}}) {
            g.sounds.*field = clip;
        }
        // Two sources let a test see that a volume change reaches the whole list and not just its
        // first entry.
        for (const char* m : {"Music1", "Music2"}) {
            auto& music = Add(s, m).AddComponent<AudioSource>();
            music.playOnAwake = false;
            g.sounds.allBGaudio.push_back(&music);
        }

        g.notices.CurrentTaskText = AddText(s, "CurrentTaskText");
        g.notices.Unlock_Text = AddText(s, "Unlock_Text");
        g.notices.Unlock_Text_Bg = &Add(s, "Unlock_Text_Bg", false);
        g.player = &Add(s, "Player");
        g.spawnPos = &Add(s, "SpawnPos");
        // The spawn point is away from the origin and turned by 90 degrees, so a player moved
        // there can be told from one left where it was made.
        g.spawnPos->transform().SetLocalPosition(Vec3(3.0f, 0.0f, -2.0f));
        g.spawnPos->transform().SetLocalEulerAngles(Vec3(0.0f, 90.0f, 0.0f));
        g.PlayerCam = &Add(s, "PlayerCam");
        g.Joystick = &Add(s, "Joystick");
        g.TouchControls = &Add(s, "TouchControls");
        g.DOT = &Add(s, "DOT", false);
        // The button starts both hidden and unusable, since showing it and making it interactable
        // are separate changes that tests check one by one.
        GameObject& leave = Add(s, "Leave", false);
        g.Leave = &leave.AddComponent<Button>();
        g.Leave->interactable = false;
        // The marker is a child of the button but has its own flag, so showing the button does not
        // make Shown report the marker.
        Add(s, "LeaveMarker", false, &leave.transform());
        g.StartTutorial = &Add(s, "StartTutorial", false);
        g.actionbtnOnboard = &Add(s, "actionbtnOnboard", false);
        g.DoorScanner = &Add(s, "DoorScanner");
        g.Cleaning = &Add(s, "Cleaning");

        g.TokenMachine = &Add(s, "TokenMachine");
        g.TokenMachine->AddComponent<Indicator>();
        // The machine starts on the interactable layer, so its move to the default layer when
        // bought can be seen.
        g.TokenMachine->layer = GameManager::kInteractableLayer;
        g.TokenMachine_lock = &Add(s, "TokenMachine_lock");
        g.TokenMachine_Unlock = &Add(s, "TokenMachine_Unlock", false);
        g.Ticket_Panel = &Add(s, "Ticket_Panel");
        g.SignBoard = &Add(s, "SignBoard");
        // This indicator and the reception table's start off because game steps are expected to
        // turn them on.
        g.SignBoard->AddComponent<Indicator>().SetEnabled(false);
        g.WithdrawDesk = &Add(s, "WithdrawDesk");
        g.WithdrawDesk->AddComponent<Indicator>();
        g.ReceptionTable = &Add(s, "ReceptionTable");
        g.ReceptionTable->AddComponent<Indicator>().SetEnabled(false);
        g.GroundArrows = &Add(s, "GroundArrows", false);
        g.panels.HirePanel_Panel = &Add(s, "HirePanel_Panel", false);
        g.panels.Investment_counter_amount = &Add(s, "Investment_counter_amount");

        g.DepositTray = &Add(s, "DepositTray");
        // Each entry names a tray and says which manager fields receive the tray and its things,
        // so one loop serves the four desks.
        struct Desk {
            const char* tray;
            GameObject* GameManager::*trayField;
            std::vector<GameObject*> GameManager::*things;
        };
        for (const Desk& d :
             {Desk{"WithdrawTray", &GameManager::WithdrawTray, &GameManager::WithdrawThings},
              Desk{"LoanTray", &GameManager::LoanTray, &GameManager::LoanThings},
              Desk{"LoanRecTray", &GameManager::LoanRecTray, &GameManager::LoanRecThings},
              Desk{"BillsTray", &GameManager::BillsTray, &GameManager::BillsThings}}) {
            // Member access binds tighter than the pointer-to-member operator, so d.trayField is
            // read first and then applied to g.
            g.*d.trayField = &Add(s, d.tray);
            // The tray's name is the prefix for its things: WithdrawTray gets WithdrawTrayThing0
            // and WithdrawTrayThing1, both hidden.
            const std::string base = d.tray;
            (g.*d.things).push_back(&Add(s, base + "Thing0", false));
            (g.*d.things).push_back(&Add(s, base + "Thing1", false));
        }
        g.VaultThings = {&Add(s, "VaultThing0", false), &Add(s, "VaultThing1", false)};

        g.panels.pausePopup = &Add(s, "pausePopup", false);
        g.panels.shop = &Add(s, "shop", false);
        g.panels.Congratulation = &Add(s, "Congratulation", false);
        g.panels.Congratulationtext = AddText(s, "Congratulationtext");
        g.panels.VideoNotAvailible = &Add(s, "VideoNotAvailible", false);
        g.panels.NotEnogh_Diamonds = &Add(s, "NotEnogh_Diamonds", false);
        g.panels.text1500 = AddText(s, "text1500");
        g.panels.text2500 = AddText(s, "text2500");
        g.panels.Layoutbtns = {&Add(s, "Layout1"), &Add(s, "Layout2")};
        // While this is true the ticket machine is refused with a notice, so the bank starts with
        // it off.
        g.Check = false;
        // The hook runs after everything above is made, so it can look up any of those objects and
        // change them.
        if (extra) extra(s);

        // Waking comes last, so components find their references already filled in when they
        // start.
        for (GameObject* root : s.Roots()) s.Awaken(*root);
    }
};

}  // namespace vk::testing
