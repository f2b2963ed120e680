/*
 * Checks that opening each desk of the bank makes it usable, removes its covers, saves the fact
 * and does all this once per saved game. The scene needs parts that the openings find by kind and
 * field name, so small replacements are registered where no such kind exists. DeskScene registers
 * them first, then builds the bank, attaches the parts, fills their fields and wakes them. The
 * tests then call the openings and look at layers, child objects, stored keys and the fields of
 * the parts.
 */
#include <gtest/gtest.h>

#include "score_test_scene.h"

namespace vk {
namespace {

using scoretest::BankScene;

// Stand-ins for the parts the desk openings reach by name and that this build may not have
// yet. A registered real kind keeps its name; these only fill the gap.
namespace standin {
// The field names must match the strings given in Reflect, because the locks are set and found
// through those names.
struct PcManager : Component {
    VK_COMPONENT(PcManager)
  public:
    GameObject* WithdrawPc_lock = nullptr;
    GameObject* LoanPc_lock = nullptr;
    GameObject* LoanRecPc_lock = nullptr;
    GameObject* billsPc_lock = nullptr;
    static void Reflect(TypeBuilder<PcManager>& t) {
        t.field("WithdrawPc_lock", &PcManager::WithdrawPc_lock)
            .field("LoanPc_lock", &PcManager::LoanPc_lock)
            .field("LoanRecPc_lock", &PcManager::LoanRecPc_lock)
            .field("billsPc_lock", &PcManager::billsPc_lock);
    }
};
struct TaskArrows : Component {
    VK_COMPONENT(TaskArrows)
  public:
    GameObject* WithdrawPc_Arrow = nullptr;
    static void Reflect(TypeBuilder<TaskArrows>& t) {
        t.field("WithdrawPc_Arrow", &TaskArrows::WithdrawPc_Arrow);
    }
};
struct PlayerObjectHolderManager : Component {
    VK_COMPONENT(PlayerObjectHolderManager)
  public:
    bool PickCashForAtm = false;
    int a = 0;
    static void Reflect(TypeBuilder<PlayerObjectHolderManager>& t) {
        t.field("PickCashForAtm", &PlayerObjectHolderManager::PickCashForAtm)
            .field("a", &PlayerObjectHolderManager::a);
    }
};
struct Atm : Component {
    VK_COMPONENT(Atm)
  public:
    // Counts the calls, so that a test can tell one unlock from a repeated one.
    int unlocks = 0;
    void UnlockCounter() { ++unlocks; }
    static void Reflect(TypeBuilder<Atm>& t) { t.op("UnlockCounter", &Atm::UnlockCounter); }
};

// Registers T through TypeOf only if its name is still free. Kinds are found by name alone, so a
// kind already there must win.
template <class T>
void FillGap() {
    if (!TypeRegistry::Get().Find(T::kTypeName)) TypeOf<T>();
}
}  // namespace standin

struct DeskScene : BankScene {
    GameObject* locks = nullptr;
    GameObject* arrow = nullptr;
    Component* holder = nullptr;
    Component* atm = nullptr;

    // Runs before any part is built, because Part uses the kind it looks up directly and needs it
    // to be registered by then.
    DeskScene() {
        standin::FillGap<standin::PcManager>();
        standin::FillGap<standin::TaskArrows>();
        standin::FillGap<standin::PlayerObjectHolderManager>();
        standin::FillGap<standin::Atm>();
    }

    // Creates the part from its registered kind, so the same code works whether a replacement or
    // another type holds that name.
    Component& Part(GameObject& o, const char* kind) {
        const TypeInfo* t = TypeRegistry::Get().Find(kind);
        return o.Attach(t->create());
    }
    // Returns nothing because ASSERT_TRUE can only be used in a function returning void.
    static void Set(Component& c, const char* field, const Value& v) {
        ASSERT_TRUE(c.Type().FindField(field)->set(c, v)) << field;
    }
    Value Get(Component& c, const char* field) { return c.Type().FindField(field)->get(c); }

    // The fields are filled before Awaken, so the parts wake with their locks and arrow in place.
    // The step at the end lets the scene run once before a test acts on it.
    void BuildWithParts(const scoretest::Start& s) {
        Build(s);
        GameObject& parts = scene->CreateObject("Parts");
        Component& pc = Part(parts, "PcManager");
        locks = &scene->CreateObject("Locks", &parts.transform());
        // Each lock object gets the name of the field that points to it, so the tests can find it
        // under Locks by the same string.
        for (const char* f : {"WithdrawPc_lock", "LoanPc_lock", "LoanRecPc_lock", "billsPc_lock"}) {
            Set(pc, f, Value(&scene->CreateObject(f, &locks->transform())));
        }
        arrow = &scene->CreateObject("WithdrawPc_Arrow", &parts.transform());
        // Starts hidden, so that seeing it later proves the opening showed it.
        arrow->SetActive(false);
        Set(Part(parts, "TaskArrows"), "WithdrawPc_Arrow", Value(arrow));
        holder = &Part(parts, "PlayerObjectHolderManager");
        // A value other than 0, so that a reset to 0 can be seen.
        Set(*holder, "a", Value(5));
        atm = &Part(parts, "Atm");
        scene->Awaken(parts);
        Step();
    }
};

// One row for each desk opening. The desk is a pointer to a member, since the table is written
// before a GameManager exists; logged is null where no message is checked.
struct OpeningCase {
    const char* op;
    GameObject* GameManager::*desk;
    const char* lock;
    const char* key;
    const char* logged;
};

// An opening puts the desk on the interactable layer, hides its first child, leaves the second
// showing, hides the terminal's lock and stores 1 under its key. A fresh scene and store for each
// row keep one opening from hiding what another failed to do.
TEST(BankDesks, OpeningADeskMakesItUsableDropsItsCoversAndRemembersIt) {
    for (const OpeningCase c : {
             OpeningCase{"UnlockWithdrawDesk", &GameManager::WithdrawDesk, "WithdrawPc_lock",
                         "UnlockWithdrawDesk", nullptr},
             OpeningCase{"UnlockLoanDesk", &GameManager::LoanDesk, "LoanPc_lock", "UnlockLoanDesk",
                         "You Have Unlocked Loan Dept"},
             OpeningCase{"UnlockLoanRecDesk", &GameManager::RecoveryDesk, "LoanRecPc_lock",
                         "UnlockLoanRecDesk", "You Have Unlocked Recovery Dept"},
             OpeningCase{"UnlockBillsDesk", &GameManager::BillsDesk, "billsPc_lock",
                         "UnlockBillsDesk", nullptr},
         }) {
        DeskScene b;
        b.BuildWithParts({.ledger = true, .desks = true});
        GameObject& desk = *(b.game->*c.desk);
        LogCapture lines(b.log);
        ASSERT_TRUE(b.bank->CallOperation(c.op)) << c.op;
        EXPECT_EQ(desk.layer, GameManager::kInteractableLayer) << c.op;
        EXPECT_FALSE(desk.transform().GetChild(0)->gameObject().activeSelf()) << c.op;
        EXPECT_TRUE(desk.transform().GetChild(1)->gameObject().activeSelf()) << c.op;
        EXPECT_FALSE(b.locks->transform().Find(c.lock)->gameObject().activeSelf()) << c.op;
        EXPECT_EQ(b.store.LoadInt(c.key), 1) << c.op;
        if (c.logged) {
            EXPECT_TRUE(lines.Contains(c.logged)) << c.op;
        }
        int others = 0;
        // Adds up the locks still active, each counting as 1. Of four, three must remain.
        for (Transform* l : b.locks->transform().children()) others += l->gameObject().activeSelf();
        EXPECT_EQ(others, 3) << c.op << ": only its own terminal lock goes";

        // Once per saved game: a repeat leaves what the player has done since alone.
        desk.transform().GetChild(0)->gameObject().SetActive(true);
        // The first child was switched on again by hand. A second opening that did its work anew
        // would hide it, so its staying on shows that the repeat did nothing.
        b.bank->CallOperation(c.op);
        EXPECT_TRUE(desk.transform().GetChild(0)->gameObject().activeSelf()) << c.op;
    }
}

// Two keys are involved: "UnlockWithdrawDesk" remembers the desk and "W_Unlock" the guidance. With
// only the second one stored, the desk still opens and is saved, but the task text, the arrow and
// the indicator stay as they were.
TEST(BankDesks, TheWithdrawalDeskGuidesThePlayerOnlyTheFirstTime) {
    for (const bool shownBefore : {false, true}) {
        DeskScene b;
        if (shownBefore) b.store.StoreInt("W_Unlock", 1);
        b.BuildWithParts({.ledger = true, .desks = true});
        b.game->notices.CurrentTaskText->text = "Deal With Customers";
        b.bank->UnlockWithdrawDesk();
        EXPECT_EQ(b.game->notices.CurrentTaskText->text,
                  shownBefore ? "Deal With Customers" : "Unlock WithDraw Desk");
        EXPECT_EQ(b.arrow->activeSelf(), !shownBefore);
        EXPECT_EQ(b.game->WithdrawDesk->GetComponent<Indicator>()->enabled(), !shownBefore);
        EXPECT_EQ(b.store.LoadInt("W_Unlock"), 1);
        EXPECT_EQ(b.store.LoadInt("UnlockWithdrawDesk"), 1);
    }
}

// The opening saves its key, sets the carried-cash flag, makes the machine interactable and points
// the player to the vault. A second call must not repeat this, or a flag already used up would be
// set again.
TEST(BankDesks, OpeningTheAtmStartsItsOnboardingAndUnlocksTheMachine) {
    DeskScene b;
    b.BuildWithParts({.ledger = true, .desks = true});
    b.bank->UnlockAtmDesk();
    EXPECT_EQ(b.store.LoadInt("UnlocAtm"), 1);
    EXPECT_EQ(*b.Get(*b.holder, "PickCashForAtm").Get<bool>(), true);
    EXPECT_EQ(*b.Get(*b.holder, "a").Get<int>(), 0) << "the vault pick count starts again";
    EXPECT_EQ(b.game->Atm_Machine->layer, GameManager::kInteractableLayer);
    EXPECT_TRUE(b.vault->GetComponent<Indicator>()->enabled()) << "the player is sent to the vault";
    // The cast gives null when another type is registered as Atm. The unlock count is then not
    // checked, as only the replacement keeps one.
    if (auto* standIn = dynamic_cast<standin::Atm*>(b.atm)) {
        EXPECT_EQ(standIn->unlocks, 1);
    }

    // The carried-cash flag is not set a second time once its step has used it.
    ASSERT_TRUE(b.holder->Type().FindField("PickCashForAtm")->set(*b.holder, Value(false)));
    b.bank->UnlockAtmDesk();
    EXPECT_EQ(*b.Get(*b.holder, "PickCashForAtm").Get<bool>(), false);
    if (auto* standIn = dynamic_cast<standin::Atm*>(b.atm)) {
        EXPECT_EQ(standIn->unlocks, 1);
    }
}

}  // namespace
}  // namespace vk
