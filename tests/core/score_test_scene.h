/*
 * Builds a bank scene straight from code, so a test can set the saved money and read the resulting
 * objects through plain pointers. Build writes the start values to the store, creates the scene
 * with its objects, joins their fields, wakes the roots in the order they were listed and then
 * runs one frame. After that a test moves time on with Step or StepSeconds and looks for spawned
 * effects with EffectsUnder. The store, clock, log, audio and input belong to BankScene and
 * outlive a rebuild, while the scene and what the pointers lead to are replaced.
 */
#pragma once

// A small bank built in code for the currency and ledger tests: the vault counter, the
// currencies with their texts, canvases, effect templates and flight targets, and on request
// the ledger, the desk counters with their registry, and the game flow's desks.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cash/counter.h"
#include "cash/rack_manager.h"
#include "core/bank_info.h"
#include "core/coin_animator.h"
#include "core/game_manager.h"
#include "core/score_manager.h"
#include "platform/base/log.h"
#include "platform/core/clock.h"
#include "platform/core/input.h"
#include "platform/core/object_template.h"
#include "platform/core/scene.h"
#include "platform/media/audio.h"
#include "platform/media/audio_source.h"
#include "platform/media/look.h"
#include "platform/store/memory_store.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"
#include "scene/scene_catalog.h"

namespace vk::scoretest {

// An effect template as the scene would give one: a widget with a text and a CoinAnimator.
class EffectTemplate final : public ObjectTemplate {
  public:
    // Only keeps the setup function; it runs on each Build, once per effect made, so what it
    // captures must still be valid then.
    EffectTemplate(std::string name, std::function<void(CoinAnimator&)> setup)
        : name_(std::move(name)), setup_(std::move(setup)) {}
    const std::string& Name() const override { return name_; }
    // The text is added first so that BonusText can point at it. The setup function runs last, on
    // an animator that already has its text, and may override anything set here. It is called
    // without a check, so it must not be empty.
    GameObject& Build(Scene& scene, Transform* parent) const override {
        GameObject& o = scene.CreateObject(name_, parent);
        auto& rect = o.AddComponent<UIRect>();
        rect.width = 40.0f;
        rect.height = 40.0f;
        auto& text = o.AddComponent<Text>();
        auto& anim = o.AddComponent<CoinAnimator>();
        anim.BonusText = &text;
        setup_(anim);
        return o;
    }

  private:
    std::string name_;
    std::function<void(CoinAnimator&)> setup_;
};

// A zero cash or diamonds leaves the stored value alone, so on a rebuild the earlier saved amount
// stays. vaultMoney is written even when it is zero.
struct Start {
    float cash = 0.0f;
    int diamonds = 0;
    int vaultMoney = 0;
    int vaultLimit = 10000;
    bool ledger = false;  // the ledger, the desk counters and their registry
    bool desks = false;   // the game flow with its desks
};

// The order of the members matters. The audio system and the services take the addresses of
// members declared above them, and the scene is declared after all of these, so it is destroyed
// before the services it was given.
struct BankScene {
    Log log;
    Clock clock;
    MemoryStore store;
    AudioSystem audio{&clock, &log};
    Input input;
    Services services = [this] {
        Services s;
        s.log = &log;
        s.clock = &clock;
        s.store = &store;
        s.audio = &audio;
        s.input = &input;
        return s;
    }();
    std::unique_ptr<Scene> scene;

    // These pointers own nothing: the objects belong to the scene, so a pointer read before a
    // Build must not be used after the next one. The rack, bank, game and desks stay empty unless
    // Start asks for them.
    Counter* vault = nullptr;
    ScoreManager* score = nullptr;
    BankInfo* bank = nullptr;
    RackManager* rack = nullptr;
    GameManager* game = nullptr;
    std::vector<Counter*> desks;  // deposit, withdrawal, loan, loan recovery, bill payment
    Text* total = nullptr;
    Text* coinText = nullptr;
    Text* diamondText = nullptr;
    Text* animBox = nullptr;
    GameObject* canvas = nullptr;
    GameObject* cashCanvas = nullptr;
    GameObject* diamondCanvas = nullptr;
    GameObject* levelCanvas = nullptr;
    GameObject* cashTarget = nullptr;
    GameObject* diamondTarget = nullptr;
    GameObject* minusTarget = nullptr;
    GameObject* levelTarget = nullptr;

    // Owns the templates that ScoreManager holds as raw pointers. Holding them by unique_ptr keeps
    // their addresses fixed while the vector grows, and Build adds to the list without clearing
    // it.
    std::vector<std::unique_ptr<EffectTemplate>> templates;

    BankScene() { RegisterGameTypes(); }

    // Needs a scene, so it can be called only after Build has created one. A null parent puts the
    // widget at the root. The size is fixed at 40 by 40; only the position varies.
    GameObject& Widget(const std::string& name, GameObject* parent, float x, float y) {
        GameObject& o = scene->CreateObject(name, parent ? &parent->transform() : nullptr);
        auto& rect = o.AddComponent<UIRect>();
        rect.anchor = UIAnchor::TopLeft;
        rect.x = x;
        rect.y = y;
        rect.width = 40.0f;
        rect.height = 40.0f;
        return o;
    }
    Text& Label(const std::string& name) { return scene->CreateObject(name).AddComponent<Text>(); }

    // Returns a pointer that stays valid as long as this BankScene keeps its templates, later
    // calls included.
    const ObjectTemplate* Effect(const std::string& name,
                                 std::function<void(CoinAnimator&)> setup) {
        templates.push_back(std::make_unique<EffectTemplate>(name, std::move(setup)));
        return templates.back().get();
    }

    // The limit and its maximum get the same value, so the counter starts at its highest limit.
    // The key must match the one the money is stored under: the vault uses "VaultMoney", which
    // Build writes beforehand.
    static Counter& AddCounter(GameObject& o, Countertype dept, const std::string& key, int limit) {
        auto& c = o.AddComponent<Counter>();
        c.Department = dept;
        c.UnlockedAtStart = true;
        c.MoneyLimit = limit;
        c.MaxMoneyLimit = limit;
        c.SavedMoneyKey = key;
        return c;
    }

    // Can be called again on the same BankScene to see what a restart reads back. The saved values
    // must be in the store before the scene is woken, so they are written first.
    void Build(const Start& s) {
        if (s.cash != 0.0f) store.StoreFloat("TotalMoney", s.cash);
        if (s.diamonds != 0) store.StoreInt("Diamonds", s.diamonds);
        store.StoreInt("VaultMoney", s.vaultMoney);
        store.StoreInt("StartAmount", 1);  // no first-start grant from the game flow
        // Resetting here ends the old scene before the new one is constructed; the assignment
        // below alone would have both alive for a moment.
        scene.reset();                     // a rebuild starts from the store alone
        // Without this, a rebuild would append new desks behind the old ones, and desks[0] to
        // desks[4] would still lead to counters of the destroyed scene.
        desks.clear();
        bank = nullptr;
        rack = nullptr;
        game = nullptr;
        scene = std::make_unique<Scene>("Bank", services, 7);
        // Lists the objects to wake, in order: the vault first, then the canvas and the
        // currencies, then the optional parts. An object created below but neither listed nor
        // placed under a listed one is not passed to Awaken.
        std::vector<GameObject*> roots;

        GameObject& vaultObj = scene->CreateObject("Vault");
        vaultObj.AddComponent<Indicator>().SetEnabled(false);
        vault = &AddCounter(vaultObj, Countertype::BankVault, "VaultMoney", s.vaultLimit);
        roots.push_back(&vaultObj);

        GameObject& ui = scene->CreateObject("Canvas");
        roots.push_back(&ui);
        canvas = &Widget("IconCanvas", &ui, 0, 0);
        cashCanvas = &Widget("CashCanvas", &ui, 0, 0);
        diamondCanvas = &Widget("DiamondCanvas", &ui, 0, 0);
        levelCanvas = &Widget("LevelCanvas", &ui, 0, 0);
        // The four flight targets stand at different places, so an effect's destination can be
        // told from where it goes.
        cashTarget = &Widget("CashTarget", &ui, 1000, 40);
        diamondTarget = &Widget("DiamondTarget", &ui, 1400, 40);
        minusTarget = &Widget("MinusTarget", &ui, 600, 300);
        levelTarget = &Widget("LevelTarget", &ui, 200, 40);
        // Goes through the addresses of the members so one loop can fill all four. The widgets
        // share one name and position, so a test must tell them apart by pointer.
        for (Text** t : {&total, &coinText, &diamondText, &animBox}) {
            *t = &Widget("Label", &ui, 0, 0).AddComponent<Text>();
        }

        GameObject& cur = scene->CreateObject("Currencies");
        cur.AddComponent<AudioSource>().playOnAwake = false;
        score = &cur.AddComponent<ScoreManager>();
        score->Vault = &vaultObj;
        score->Totalcoins = total;
        score->CoinText = coinText;
        score->DiamondText = diamondText;
        score->animBoxTXT = animBox;
        score->coins = "money";
        score->canvasRect = canvas;
        score->CcanvasRect = cashCanvas;
        score->DcanvasRect = diamondCanvas;
        score->LevelcanvasRect = levelCanvas;
        // Local copies let the lambdas capture the pointers by value. Capturing this instead would
        // read the members when an effect is built, so a template would follow a later Build
        // rather than stay with the targets it was made for.
        GameObject* ct = cashTarget;
        GameObject* dt = diamondTarget;
        GameObject* mt = minusTarget;
        GameObject* lt = levelTarget;
        score->cashGainIcon = Effect("CashIcon", [ct](CoinAnimator& a) {
            a.cash = true;
            a.targetCashPos = ct;
        });
        score->diamondGainIcon = Effect("DiamondIcon", [dt](CoinAnimator& a) {
            a.Diamond_Add = true;
            a.DiamondPlusPos = dt;
        });
        score->cashGainAmount = Effect("CashAmount", [ct](CoinAnimator& a) {
            a.cash = true;
            a.targetCashPos = ct;
        });
        // A cash loss flies to its own target, away from the cash counter used by the two gain
        // effects.
        score->cashLossAmount = Effect("CashLoss", [mt](CoinAnimator& a) {
            a.Amount_Minus = true;
            a.targetMinusPos = mt;
        });
        score->diamondGainAmount = Effect("DiamondAmount", [dt](CoinAnimator& a) {
            a.Diamond_Add = true;
            a.DiamondPlusPos = dt;
        });
        // Shares its target with the diamond gain; the Diamond_Minus flag and the DiamondMinusPos
        // field are what make it a loss.
        score->diamondLossAmount = Effect("DiamondLoss", [dt](CoinAnimator& a) {
            a.Diamond_Minus = true;
            a.DiamondMinusPos = dt;
        });
        score->levelGainAmount = Effect("LevelAmount", [lt](CoinAnimator& a) {
            a.Levelup = true;
            a.LevelBarPos = lt;
        });
        roots.push_back(&cur);

        if (s.ledger) {
            GameObject& racks = scene->CreateObject("Racks");
            rack = &racks.AddComponent<RackManager>();
            // Kinds and keys are read by the same index and must stay in step, and the rack fields
            // below rely on this order too. For i = 3 the desk is LoanRecovery, named
            // "DeskLRMoney", saved under "LRMoney" and later assigned to LoanRec_Counter.
            const Countertype kinds[] = {Countertype::Deposit, Countertype::WithDraw,
                                         Countertype::GiveLoan, Countertype::LoanRecovery,
                                         Countertype::BillPay};
            const char* keys[] = {"DMoney", "WMoney", "LMoney", "LRMoney", "BMoney"};
            for (int i = 0; i < 5; ++i) {
                GameObject& d =
                    scene->CreateObject(std::string("Desk") + keys[i], &racks.transform());
                desks.push_back(&AddCounter(d, kinds[i], keys[i], 20000));
            }
            rack->Deposit_Counter = desks[0];
            rack->Withdrawal_Counter = desks[1];
            rack->Loan_Counter = desks[2];
            rack->LoanRec_Counter = desks[3];
            rack->BillsCounter = desks[4];
            // The registry takes the vault's Counter, whereas ScoreManager above was given its
            // GameObject.
            rack->Vault = vault;
            roots.push_back(&racks);

            GameObject& panel = scene->CreateObject("Ledger");
            bank = &panel.AddComponent<BankInfo>();
            // Walks over pointers to members, so a new text field of BankInfo needs only one more
            // entry here to get an object of its own.
            for (Text* BankInfo::*f :
                 {&BankInfo::Deposit, &BankInfo::DepositCustomers, &BankInfo::Withdraw,
                  &BankInfo::WithdrawCustomers, &BankInfo::Loan, &BankInfo::LoanCustomers,
                  &BankInfo::Recoverd, &BankInfo::RecoveryCustomers, &BankInfo::VaultAmount,
                  &BankInfo::ATMTax, &BankInfo::LoanTax, &BankInfo::WidtrawTax, &BankInfo::BillTax,
                  &BankInfo::BillsReturn, &BankInfo::CounterCash_text,
                  &BankInfo::CleaningCharges}) {
                bank->*f =
                    &scene->CreateObject("LedgerText", &panel.transform()).AddComponent<Text>();
            }
            roots.push_back(&panel);
        }

        if (s.desks) {
            GameObject& flow = scene->CreateObject("GameManager");
            game = &flow.AddComponent<GameManager>();
            game->notices.CurrentTaskText =
                &scene->CreateObject("Task", &flow.transform()).AddComponent<Text>();
            // These are the flow's desk objects, separate from the counters in the desks vector,
            // so either part can be built without the other. Each has a disabled Indicator and two
            // children, with Cover created before Seat.
            for (GameObject* GameManager::*f :
                 {&GameManager::WithdrawDesk, &GameManager::LoanDesk, &GameManager::RecoveryDesk,
                  &GameManager::BillsDesk, &GameManager::Atm_Machine}) {
                GameObject& desk = scene->CreateObject("DeskObject");
                desk.AddComponent<Indicator>().SetEnabled(false);
                scene->CreateObject("Cover", &desk.transform());
                scene->CreateObject("Seat", &desk.transform());
                game->*f = &desk;
                roots.push_back(&desk);
            }
            // The flow is listed after its desks, so they are woken before it.
            roots.push_back(&flow);
        }

        // Waking waits until every field above is set, so no component wakes with a half-joined
        // scene around it.
        for (GameObject* r : roots) scene->Awaken(*r);
        Step();  // start of play
    }

    // The clock moves before the frame runs, so the frame already sees the new time.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            clock.AdvanceFixed();
            scene->Frame();
        }
    }
    // Counts 60 frames to a second and rounds to the nearest one: 0.5 s gives 30 frames, and 1.99
    // s gives 119.4, so 119. Anything under half a frame runs none.
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds * 60.0f + 0.5f)); }

    // Live effects made under one canvas.
    std::vector<CoinAnimator*> EffectsUnder(GameObject* parent) const {
        std::vector<CoinAnimator*> out;
        // Looks at direct children only; an animator deeper in the tree is not found.
        for (Transform* child : parent->transform().children()) {
            GameObject& o = child->gameObject();
            // A destroyed object can still be listed under its parent, so it is skipped here to
            // keep finished effects out of the count.
            if (o.IsDestroyed()) continue;
            if (auto* a = o.GetComponent<CoinAnimator>()) out.push_back(a);
        }
        return out;
    }
};

}  // namespace vk::scoretest
