/*
 * Builds a playable bank scene from a handful of starting numbers and gives tests direct pointers
 * into it. Load() writes the numbers to the save store, registers Build() as the scene's builder,
 * loads the scene and steps once so that play begins. Build() creates the objects, connects them
 * and fills the fixture's pointers, then awakens the roots as its last act. Tests then set the
 * look target, press buttons or call the holder, and read the results from components, bundles and
 * the store.
 */
#pragma once

// A small bank built in code for the carried-cash tests: the real game flow, onboarding
// tracker, currencies and counter registry; the vault, a deposit and a withdrawal drawer and
// the generated-cash table, each with its "CashTray"; the player with the carried stack, the
// look ray and the carried tray. Saved keys set before Load() are what the bank starts from.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "cash/cash_tray_open_close.h"
#include "cash/counter.h"
#include "cash/player_object_holder_manager.h"
#include "cash/rack_manager.h"
#include "core/game_manager.h"
#include "core/score_manager.h"
#include "core/store_purchase.h"
#include "customers/interactable_raycast.h"
#include "platform/media/look.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "scene/scene_catalog.h"
#include "support/small_bank.h"

namespace vk::carried {

using testing::Hidden;

// What the bank holds when play starts.
struct Start {
    int step = 21;  // past the onboarding unless a test is about it
    int level = 1;
    float cash = 5000.0f;
    int vault = 5000;
    int deposit = 0;
    int withdraw = 0;
    int table = 0;
    // An empty optional leaves the key out of the store, which is a different start from a saved
    // 0.
    std::optional<int> carried = std::nullopt;  // "CashInHand"; missing when empty
};

inline constexpr int kDepositLimit = 3000;
inline constexpr int kWithdrawLimit = 3000;
inline constexpr int kTrayBundles = 24;
// Local to the player, since the tray is created as the player's child.
inline const Vec3 kTrayPlace{0.0f, 1.0f, 0.5f};

class CarriedCashBank : public testing::EngineTest {
  public:
    // These pointers are null until Load() and refer to objects of the loaded scene, which the
    // fixture does not own. Every Build() sets them again, so a test must not keep its own copies
    // across Load() or Restart().
    GameManager* gm = nullptr;
    storePurchase* tracker = nullptr;
    ScoreManager* score = nullptr;
    PlayerObjectHolderManager* holder = nullptr;
    interactableRaycast* ray = nullptr;
    CashTray_openClose* tray = nullptr;
    GameObject* cashOnTray = nullptr;
    GameObject* delivery = nullptr;
    // In creation order, all children of cashOnTray.
    std::vector<GameObject*> bundles;
    Counter* vault = nullptr;
    Counter* deposit = nullptr;
    Counter* withdraw = nullptr;
    Counter* table = nullptr;
    GameObject* withdrawPopup = nullptr;
    GameObject* depositPopup = nullptr;
    GameObject* vaultDoorHint = nullptr;

    CarriedCashBank() { RegisterGameTypes(); }

    // Each load starts from a store holding only what `s` says.
    void Load(const Start& s) {
        store.ClearAll();
        store.StoreInt("StartAmount", 1);  // no first-start grant
        store.StoreInt("num", s.step);
        store.StoreInt("CurrentLevel", s.level);
        store.StoreFloat("TotalMoney", s.cash);
        // The letters before _Money must match the keys that Build() passes to AddDrawer();
        // otherwise a drawer would not start from its amount here.
        store.StoreInt("V_Money", s.vault);
        store.StoreInt("D_Money", s.deposit);
        store.StoreInt("W_Money", s.withdraw);
        store.StoreInt("T_Money", s.table);
        if (s.carried) store.StoreInt("CashInHand", *s.carried);
        // The builder captures the fixture and writes to its fields, so it must not run after the
        // fixture is gone.
        engine.scenes().Register("Bank", [this](Scene& scene) { Build(scene); });
        // A failed assertion leaves only this function; the test that called it goes on running.
        ASSERT_TRUE(engine.scenes().LoadScene("Bank"));
        engine.StepFixed();  // start of play
    }
    // Loads the scene again without clearing the store, so the new bank starts from what play has
    // saved. It needs an earlier Load(), which registers the scene.
    void Restart() {
        ASSERT_TRUE(engine.scenes().LoadScene("Bank"));
        engine.StepFixed();
    }

    // Puts a drawer's tray in the look ray's slot and shows both hold buttons, as the ray
    // does at a tray the player can pick from and drop on.
    void LookAt(Counter* counter) {
        // A null counter empties the slot, yet both buttons are still shown.
        ray->currentItem = counter ? TrayOf(*counter) : nullptr;
        gm->DepositPick->SetActive(true);
        gm->DepositDrop->SetActive(true);
    }
    // Takes the first child, so it depends on AddDrawer() creating the tray before the limit
    // popup. A counter without children must not be passed.
    static GameObject* TrayOf(Counter& c) {
        return &c.gameObject().transform().GetChild(0)->gameObject();
    }
    Button& PickButton() { return *gm->DepositPick->GetComponent<Button>(); }
    Button& DropButton() { return *gm->DepositDrop->GetComponent<Button>(); }

    // Looks at each bundle's own flag, so a bundle switched on under a hidden cashOnTray still
    // counts.
    int ShownBundles() const {
        int n = 0;
        for (GameObject* b : bundles) n += b->activeSelf() ? 1 : 0;
        return n;
    }
    int Carried() const { return holder->Money; }
    // Keeps a missing key apart from a saved 0, which reading the number alone might blur.
    std::optional<int> SavedCarried() const {
        if (!store.Contains("CashInHand")) return std::nullopt;
        return store.LoadInt("CashInHand");
    }
    std::string Task() const { return gm->notices.CurrentTaskText->text; }

  private:
    // Creates an unlocked drawer and adds its desk to the roots, which Build() awakens later.
    Counter& AddDrawer(Scene& s, const char* name, Countertype dept, const char* key, int limit,
                       std::vector<GameObject*>& roots) {
        GameObject& desk = s.CreateObject(name);
        roots.push_back(&desk);
        desk.AddComponent<Indicator>().SetEnabled(false);
        Counter& c = desk.AddComponent<Counter>();
        c.Department = dept;
        c.UnlockedAtStart = true;
        c.MoneyLimit = limit;
        // The limit starts at its maximum, so the drawer has no room for an increase.
        c.MaxMoneyLimit = limit;
        const std::string k = key;
        // Key "D" gives "D_Money", "D_L" and so on, which keeps the drawers' saves apart.
        testing::SetCounterKeys(c, {k + "_Money", k + "_L", k + "_Lock", k + "_P", k + "_Hired"});
        GameObject& cashTray = s.CreateObject("CashTray", &desk.transform());  // first child
        cashTray.AddComponent<Indicator>().SetEnabled(false);
        c.LimitIncreasePopup = &Hidden(s, "LimitPopup", &desk.transform());
        return c;
    }

    // Runs on every scene load. All references are set before the loop at the end, so no object is
    // awakened while its partners are still missing.
    void Build(Scene& s) {
        std::vector<GameObject*> roots;

        gm = &testing::AddNoticeHud(s, roots);
        GameObject& hud = gm->gameObject();
        // Walks over pointers to the two members, so both buttons get the same setup and the
        // member itself decides the name.
        for (GameObject* GameManager::*button :
             {&GameManager::DepositPick, &GameManager::DepositDrop}) {
            GameObject& b =
                Hidden(s, button == &GameManager::DepositPick ? "DepositPick" : "DepositDrop",
                       &hud.transform());
            b.AddComponent<Button>();
            gm->*button = &b;
        }
        gm->PickBtnOB = &s.CreateObject("PickBtnOB", &hud.transform());
        gm->VaultThings = {&Hidden(s, "VaultArrow", &hud.transform()),
                           &Hidden(s, "VaultMarker", &hud.transform())};
        delivery = &Hidden(s, "DeliveryButton", &hud.transform());

        GameObject& flow = s.CreateObject("Onboarding");
        roots.push_back(&flow);
        tracker = &flow.AddComponent<storePurchase>();
        GameObject& door = s.CreateObject("VaultDoor1", &flow.transform());
        s.CreateObject("Frame", &door.transform());
        vaultDoorHint = &Hidden(s, "Hint", &door.transform());
        tracker->VaultDoor1 = &door;
        tracker->CashPickTableArrow = &s.CreateObject("TableArrow", &flow.transform());

        // The vault's limit is far above the desks', leaving room for what is dropped there.
        vault = &AddDrawer(s, "Vault", Countertype::BankVault, "V", 100000, roots);
        deposit = &AddDrawer(s, "DepositDesk", Countertype::Deposit, "D", kDepositLimit, roots);
        withdraw = &AddDrawer(s, "WithdrawDesk", Countertype::WithDraw, "W", kWithdrawLimit, roots);
        table = &AddDrawer(s, "CashPickTable", Countertype::GeneratedCashTable, "T", 20000, roots);
        // Short cuts to the popups AddDrawer() has just made; they must be read after those calls.
        depositPopup = deposit->LimitIncreasePopup;
        withdrawPopup = withdraw->LimitIncreasePopup;
        gm->DepositDesk = &deposit->gameObject();
        gm->WithdrawTray = TrayOf(*withdraw);
        tracker->CashPickTable = &table->gameObject();

        GameObject& money = s.CreateObject("Money");
        roots.push_back(&money);
        score = &money.AddComponent<ScoreManager>();
        score->Vault = &vault->gameObject();
        auto& racks = s.CreateObject("Racks").AddComponent<RackManager>();
        roots.push_back(&racks.gameObject());
        racks.Vault = vault;
        racks.Deposit_Counter = deposit;
        racks.Withdrawal_Counter = withdraw;

        GameObject& player = s.CreateObject("Player");
        roots.push_back(&player);
        ray = &player.AddComponent<interactableRaycast>();
        holder = &player.AddComponent<PlayerObjectHolderManager>();
        GameObject& carried = s.CreateObject("CarriedTray", &player.transform());
        carried.transform().SetLocalPosition(kTrayPlace);
        tray = &carried.AddComponent<CashTray_openClose>();
        cashOnTray = &Hidden(s, "Cash", &carried.transform());
        tray->CashObject = cashOnTray;
        // Build() runs again on each load, and old entries would point into the previous scene.
        bundles.clear();
        for (int i = 0; i < kTrayBundles; ++i) {
            // Each bundle starts hidden, so the ones counted later were shown by the game.
            bundles.push_back(&Hidden(s, "Bundle" + std::to_string(i), &cashOnTray->transform()));
        }
        holder->CashBundles = bundles;
        holder->Cashtray = &carried;
        holder->Delivery_button = delivery;

        // Follows the order in which the roots were added, so the player comes after the drawers
        // and the managers.
        for (GameObject* r : roots) s.Awaken(*r);
    }
};

}  // namespace vk::carried
