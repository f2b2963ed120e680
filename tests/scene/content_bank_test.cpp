// The real bank scene from content/: the objects the game and its later parts find by name,
// the managers' wiring, the counters' keys and values, and the layout of queues and anchors.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "cash/counter.h"
#include "cash/rack_manager.h"
#include "core/game_manager.h"
#include "core/score_manager.h"
#include "core/store_purchase.h"
#include "platform/core/scene.h"
#include "platform/media/look.h"
#include "platform/ui/button.h"
#include "support/test_game.h"

namespace vk {
namespace {

// A path that does not resolve fails the test with the path and the error text from Find, and the
// function still returns null. It uses EXPECT because gtest's ASSERT macros need a function
// returning void. Callers that use the result at once therefore rely on the path being in the
// scene.
GameObject* Named(Scene& scene, const std::string& path) {
    std::string error;
    GameObject* o = scene.Find(path, &error);
    EXPECT_NE(o, nullptr) << path << ": " << error;
    return o;
}

// Keys each counter by its Department so tests can ask for a drawer by role instead of by object
// name. Callers index the map with operator[], which inserts a null for an absent department, so
// they check for null before using an entry they are not sure of.
std::map<Countertype, Counter*> CountersByDepartment(Scene& scene) {
    std::map<Countertype, Counter*> out;
    for (Counter* c : scene.FindObjectsOfType<Counter>(true)) {
        // emplace never overwrites, so with two counters of one department the first found stays
        // in the map and the second is reported by its path.
        EXPECT_TRUE(out.emplace(c->Department, c).second)
            << "two counters of one department: " << c->gameObject().Path();
    }
    return out;
}

// Reads a field through the type information, by the name it is registered under, so a test needs
// no direct access to the member. An unknown name fails the test and gives a default Value, which
// lets the caller carry on.
Value FieldOf(Component& c, const std::string& field) {
    const FieldInfo* f = c.Type().FindField(field);
    EXPECT_NE(f, nullptr) << c.Type().name << " has no field " << field;
    return f ? f->get(c) : Value();
}

// Gives an empty string both when the field does not exist and when it holds something other than
// a string. Callers that need a real key must compare it or check that it is not empty.
std::string StringField(Component& c, const std::string& field) {
    const Value v = FieldOf(c, field);
    const std::string* s = v.Get<std::string>();
    return s ? *s : std::string();
}

// Decides whether a field value still waits for a reference. Each pointer kind is tried in turn,
// because a value can hold a pointer of the right kind that is itself null, which IsNone alone
// would not show.
bool IsUnset(const Value& v) {
    if (v.IsNone()) return true;
    if (auto* o = v.Get<GameObject*>()) return *o == nullptr;
    if (auto* c = v.Get<Component*>()) return *c == nullptr;
    if (auto* t = v.Get<const ObjectTemplate*>()) return *t == nullptr;
    // One gap spoils a whole list: three objects with the second one null count as unset, just
    // like an empty list. The recursion applies the same pointer tests to each element.
    if (auto* l = v.Get<ValueList>())
        return l->empty() || std::any_of(l->begin(), l->end(), IsUnset);
    // Numbers, strings and other plain values end up here and never count as unset, whatever they
    // hold.
    return false;
}

// Every reference field (objects, components, templates, lists of them) of `c` that the scene
// left empty.
std::set<std::string> UnsetReferences(Component& c) {
    std::set<std::string> out;
    for (const FieldInfo& f : c.Type().fields) {
        // A list is judged by what it contains: a list of objects is examined, a list of numbers
        // is skipped. Looking at the outer kind alone would drop lists of references from the
        // check.
        const FieldKind k = f.type.kind == FieldKind::List ? f.type.element : f.type.kind;
        if (k != FieldKind::Object && k != FieldKind::Component && k != FieldKind::Template)
            continue;
        // Lists the game fills itself at start.
        if (f.name == "TotalCounters" || f.name == "AvailableCounters" ||
            f.name == "A_Counters_forCustomers")
            continue;
        // The names go into a sorted set, so a failure message lists them in the same order on
        // each run.
        if (IsUnset(f.get(c))) out.insert(f.name);
    }
    return out;
}

// What each part of the design looks up by name, in the hall and on the screen.
const char* const kNamedObjects[] = {
    // hall, doors and fittings
    "Floor", "WallNorth", "WallSouthWest", "WallSouthEast", "WallWest", "WallEast", "StoreDoor1",
    "StoreDoor2", "StoreDoor3", "StoreDoor4", "VaultDoor1", "VaultDoor2", "VaultDoor3",
    "VaultDoor4", "Scanner", "SignBoard", "TokenMachine", "TokenMachine_lock",
    "TokenMachine_Unlock", "ReceptionTable", "ReceptionTargetCUbe", "Atm_Machine", "Sofa",
    "SofaSeat", "CarLoanDesk", "CarLoanDesk/Seat", "CarLoanDesk/ServingZone", "GoldCheckpoint",
    "Cleaning",
    // drawers
    "DepositDesk/CashTray", "WithdrawDesk/CashTray", "LoanDesk/CashTray", "RecoveryDesk/CashTray",
    "BillsDesk/CashTray", "InvestmentDesk/CashTray", "Vault/CashTray", "CashPickTable/CashTray",
    "CashPickTableArrow",
    // customers
    "SpawnPoints", "Endpoint", "TokenPoint", "BillingPoints", "WithdrawPoints", "LoanPoints",
    "LoanRecPoints", "BillPoints", "InvestPoints", "Rotationpoints",
    // camera views
    "BillingPostion", "LoanPostion", "LoanRecPostion", "RecCamPosition", "WithdrawCamPosition",
    "BillCamPosition", "InvesementCamPosition", "CarLoanPostion", "EmpCamPosition",
    "DayEndCamPosition", "ThiefPosition",
    // player
    "Player", "spawnPos", "PlayerCam",
    // hints
    "TaskArrows", "TokenM_Arrow", "Scanner_Arrow", "SignBoard_Arrow", "Atm_Arrow",
    "DepositPc_Arrow", "WithdrawPc_Arrow", "LoanPc_Arrow", "LoanRecPc_Arrow", "BillPc_Arrow",
    "ReceptionPc_Arrow", "D_Cash_Arrow", "W_Cash_Arrow", "D_Cash_Target", "AtmAiRotatiion",
    "WithdrawCube_Onboard", "CustomerCube_Deposit", "CustomerCube_Withdraw", "CustomerCube_Loan",
    "CustomerCube_LoanRC", "CustomerCube_Bill", "GroundArrows", "TapOnAi", "TapOnPick", "TapOnDrop",
    "LeaveBg", "LimitBg",
    // screen
    "Unlock_Text_Bg/Unlock_Text", "CurrentTaskText", "Totalcoins", "CoinText", "DiamondText",
    "pausePopup", "shop", "Congratulation", "Congratulationtext", "VideoNotAvailible",
    "NotEnogh_Diamonds", "Ticket_Panel", "LedgerPanel", "Leave", "DOT", "Joystick", "TouchControls",
    "actionBTN", "DepositPick", "DepositDrop", "b_Counter_Cash_Refill", "Timer/Timertext",
    "Timer3x/Timertext3x", "text1500", "text2500", "LimitIncreasePopup", "UnBlocBlock_Popup",
    "UnBlocBlock_Popup/Window/RemainingAmount", "Deposit_UnlimitTimer/Timertext", "canvasRect",
    "CcanvasRect", "DcanvasRect", "LevelcanvasRect"};

// Only the check inside Named matters here, so its result is dropped. As that check does not stop
// the test, one run reports each path that fails, not just the first.
TEST(BankScene, EveryNamedObjectResolvesToExactlyOneObject) {
    TestGame game;
    for (const char* path : kNamedObjects) Named(game.scene(), path);
}

// Finds each manager by its kind name in the type registry, collects its empty references with
// UnsetReferences and takes away the names allowed below. A manager with an empty allowed set must
// have all the checked references filled in.
TEST(BankScene, ManagersHaveEveryReferenceWired) {
    TestGame game;
    Scene& scene = game.scene();
    // Left empty on purpose: parts of later stages that bring their own objects.
    const std::map<std::string, std::set<std::string>> laterParts = {
        {"GameManager",
         {"throwBTN",
          "Cleaning_Btn",
          "DayEndPanel",
          "DayEndCover",
          "TimersCover",
          "AdBreakPopup",
          "confettiParticle",
          "b_instant_dayend",
          "b_NextCustomer_Deposit",
          "b_NextCustomer_Withdraw",
          "b_NextCustomer_Loan",
          "b_NextCustomer_Loan_rec",
          "b_NextCustomer_Bills",
          "b_NextCustomer_Installment",
          "b_NextCustomer_Investment",
          "b_Unlimit_Deposit",
          "b_MoneyFill_Withdraw",
          "b_MoneyFill_Loan",
          "b_Unlimit_LoanRecover",
          "b_Unlimit_Bills"}},
        {"ScoreManager", {"animBoxTXT"}},
        {"storePurchase", {"SHop_onboarding"}},
        {"BankInfo", {}},
        {"RackManager", {}},
    };
    for (const auto& [kind, allowed] : laterParts) {
        const TypeInfo* type = TypeRegistry::Get().Find(kind);
        ASSERT_NE(type, nullptr) << kind;
        const std::vector<Component*> found = scene.FindComponentsOfKind(*type, true);
        // This has to stop the test on a mismatch, because front() below needs an element and a
        // second manager of the kind would go unchecked.
        ASSERT_EQ(found.size(), 1u) << "one " << kind << " in the bank";
        std::string unset;
        // The comparison runs one way only: an empty field outside the allowed set fails, while an
        // allowed field that has since been filled in passes. Wiring one of those parts does not
        // break the test, but its name then no longer needs to be in the table.
        for (const std::string& name : UnsetReferences(*found.front()))
            if (!allowed.count(name)) unset += " " + name;
        // Comparing the joined names with an empty string makes the failure print the missing
        // fields together, where a yes or no check would only say that something is wrong.
        EXPECT_EQ(unset, "") << kind << " has unset references";
    }
}

// Which of a counter's scene objects its department needs.
struct DrawerParts {
    Countertype department;
    bool unlockOffer;   // bought by the player: padlock, unlock popup, arrow
    bool addCash;       // pays out: the add-cash popup
    bool unlimited;     // takes deposits from customers: the unlimited-deposit timer
    bool customerDesk;  // limit raise, status sign, cashier
};

// One row per drawer in the bank, in any order. A new counter in the scene needs a row here, since
// the test compares the number of rows with the number of departments found.
const DrawerParts kDrawers[] = {
    {Countertype::Deposit, false, false, true, true},
    {Countertype::WithDraw, true, true, false, true},
    {Countertype::GiveLoan, true, true, false, true},
    {Countertype::LoanRecovery, true, false, true, true},
    {Countertype::BillPay, true, false, true, true},
    {Countertype::Investment, true, false, true, true},
    {Countertype::BankVault, false, false, false, false},
    {Countertype::GeneratedCashTable, false, false, false, false},
};

// Each flag is tested in both directions: a part must be there when its department uses it and
// must be absent when it does not. A padlock left on the deposit desk fails just as a missing one
// on the loan desk does.
TEST(BankScene, EachDrawerHasTheObjectsItsDepartmentUses) {
    TestGame game;
    auto counters = CountersByDepartment(game.scene());
    // This must come before the lookups below, as operator[] would add entries and change the
    // size. Equal sizes, together with a non-null result for each row, leave no room for a counter
    // of an unlisted department.
    ASSERT_EQ(counters.size(), std::size(kDrawers));
    for (const DrawerParts& d : kDrawers) {
        Counter* c = counters[d.department];
        ASSERT_NE(c, nullptr) << "department " << static_cast<int>(d.department);
        SCOPED_TRACE(c->gameObject().name);
        EXPECT_NE(c->counterText, nullptr);
        EXPECT_NE(c->moneySlider, nullptr);
        // Checked apart from the size rule that follows, which an empty list would meet whenever
        // the limit is below 500. With whole-number division, a limit of 1500 asks for three
        // bundles and so does one of 1999.
        ASSERT_FALSE(c->CashBundles.empty());
        // A drawer filled to its starting limit shows every bundle it holds.
        EXPECT_GE(static_cast<int>(c->CashBundles.size()), c->MoneyLimit / 500);
        // The tray is looked up under this drawer's own name and compared by address, so a bundle
        // that lies on another desk's tray fails even though that tray is also called CashTray.
        for (GameObject* b : c->CashBundles) {
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->transform().parent(),
                      &Named(game.scene(), c->gameObject().name + "/CashTray")->transform())
                << b->Path() << " lies on its own drawer's tray";
        }
        EXPECT_EQ(c->LockImage != nullptr, d.unlockOffer);
        EXPECT_EQ(c->CounterUnlockPopup != nullptr, d.unlockOffer);
        EXPECT_EQ(c->DisablePCArrow != nullptr, d.unlockOffer);
        EXPECT_EQ(c->AddCashPopup != nullptr, d.addCash);
        EXPECT_EQ(c->Unlimit_depoist_timer != nullptr, d.unlimited);
        EXPECT_EQ(c->Timertext != nullptr, d.unlimited);
        // The parts have different pointer types, so they are cast to void* to fit one list. The
        // casts serve only the null test; nothing is read through them.
        for (auto* part :
             {static_cast<void*>(c->LimitIncreasePopup), static_cast<void*>(c->Limitpopuptext),
              static_cast<void*>(c->LimitPrice_Text), static_cast<void*>(c->b_Increase_Cash_limit),
              static_cast<void*>(c->Increase_WatchVideo), static_cast<void*>(c->C_Limit_bar),
              static_cast<void*>(c->N_Limit_bar), static_cast<void*>(c->NotEnoughDimaondsPopup),
              static_cast<void*>(c->StatusPicture), static_cast<void*>(c->Employee)}) {
            EXPECT_EQ(part != nullptr, d.customerDesk);
        }
        // Blocking belongs to a single department, so it is worked out here instead of taking a
        // column in kDrawers.
        const bool blockable = d.department == Countertype::BillPay;
        EXPECT_EQ(c->Block_Visuals != nullptr, blockable);
        EXPECT_EQ(c->UnBlocBlock_Popup != nullptr, blockable);
        EXPECT_EQ(c->RemainingAmount != nullptr, blockable);
        // Shown when the desk is bought or a cashier hired, so they start hidden.
        if (c->StatusPicture) {
            // Whether the picture should exist was settled above, so a drawer without one skips
            // this check instead of failing twice.
            EXPECT_FALSE(c->StatusPicture->activeSelf());
        }
        if (c->Employee) {
            EXPECT_FALSE(c->Employee->activeSelf());
        }
        if (c->Unlimit_depoist_timer) {
            EXPECT_FALSE(c->Unlimit_depoist_timer->activeSelf());
        }
    }
}

// Starts from the counter that the scene holds for each department and checks that the separate
// managers refer to that same object. A manager wired to a neighbouring desk would still have no
// empty reference, so the wiring test above could not notice it.
TEST(BankScene, ManagersPointAtTheDrawersOfTheirDepartments) {
    TestGame game;
    Scene& scene = game.scene();
    auto counters = CountersByDepartment(scene);
    RackManager* rack = scene.Instance<RackManager>();
    GameManager* gm = scene.Instance<GameManager>();
    ScoreManager* score = scene.Instance<ScoreManager>();
    // The table below reads members through these pointers while it is being built, so a missing
    // manager has to end the test here.
    ASSERT_TRUE(rack && gm && score);

    // One row gathers what RackManager and GameManager each hold for a desk. The things member
    // points at the manager's own vector, so no list is copied and the row is good only while the
    // scene lives.
    struct Desk {
        Countertype department;
        Counter* rackCounter;
        GameObject* gmDesk;
        GameObject* gmTray;
        const std::vector<GameObject*>* things;
        const char* lockKey;  // what the start of play reads to restore a bought desk
    };
    const Desk desks[] = {
        {Countertype::Deposit, rack->Deposit_Counter, gm->DepositDesk, gm->DepositTray,
         &gm->DepositThings, nullptr},
        {Countertype::WithDraw, rack->Withdrawal_Counter, gm->WithdrawDesk, gm->WithdrawTray,
         &gm->WithdrawThings, "Unlock_W"},
        {Countertype::GiveLoan, rack->Loan_Counter, gm->LoanDesk, gm->LoanTray, &gm->LoanThings,
         "Unlock_L"},
        {Countertype::LoanRecovery, rack->LoanRec_Counter, gm->RecoveryDesk, gm->LoanRecTray,
         &gm->LoanRecThings, "Unlock_LR"},
        {Countertype::BillPay, rack->BillsCounter, gm->BillsDesk, gm->BillsTray, &gm->BillsThings,
         "Unlock_B"},
    };
    for (const Desk& d : desks) {
        Counter* c = counters[d.department];
        ASSERT_NE(c, nullptr);
        SCOPED_TRACE(c->gameObject().name);
        // Compared by address: it must be the very component found by department, not just a
        // counter with similar values.
        EXPECT_EQ(d.rackCounter, c);
        EXPECT_EQ(d.gmDesk, &c->gameObject());
        // The look ray knows a drawer by its tray's name and finds the counter on the parent.
        ASSERT_NE(d.gmTray, nullptr);
        EXPECT_EQ(d.gmTray->name, "CashTray");
        EXPECT_EQ(d.gmTray->transform().parent(), &c->gameObject().transform());
        // The restore at start shows the second object of the list.
        EXPECT_GE(d.things->size(), 2u);
        // The deposit desk has no key in the table because it is open from the start and there is
        // no purchase to restore. For the others the saved key must match letter for letter, or a
        // bought desk would not be recognised on the next start.
        if (d.lockKey) {
            EXPECT_EQ(StringField(*c, "LockKey"), d.lockKey);
        }
    }
    Counter* vault = counters[Countertype::BankVault];
    EXPECT_EQ(rack->Vault, vault);
    // The cast to the base class gives both sides the same pointer type, so the two managers are
    // shown to share one vault.
    EXPECT_EQ(score->VaultDrawer(), static_cast<BankDrawer*>(vault));
    EXPECT_EQ(scene.Instance<storePurchase>()->CashPickTable,
              &counters[Countertype::GeneratedCashTable]->gameObject());
    ASSERT_FALSE(gm->VaultThings.empty());
    EXPECT_TRUE(gm->VaultThings.front()->transform().parent() == &vault->gameObject().transform());

    // Markers the design counts by position among the children.
    ASSERT_NE(gm->Leave, nullptr);
    // The marker is found by position alone, so a new child placed in front of it would take over
    // its role. The same holds for the second child of VaultDoor1 and the first child of
    // StoreDoor2 below.
    const auto& leaveKids = gm->Leave->gameObject().transform().children();
    ASSERT_FALSE(leaveKids.empty());
    EXPECT_FALSE(leaveKids.front()->gameObject().activeSelf())
        << "Leave's attention marker starts hidden";
    const auto& vaultDoorKids = scene.Instance<storePurchase>()->VaultDoor1->transform().children();
    ASSERT_GE(vaultDoorKids.size(), 2u);
    EXPECT_FALSE(vaultDoorKids[1]->gameObject().activeSelf())
        << "VaultDoor1's guidance marker starts hidden";
    const auto& doorKids = scene.Instance<storePurchase>()->StoreDoor2->transform().children();
    ASSERT_FALSE(doorKids.empty());
    EXPECT_NE(doorKids.front()->gameObject().GetComponent<Indicator>(), nullptr)
        << "the first onboarding step points at StoreDoor2's first child";
}

// Keys the game itself owns; a counter key equal to one would overwrite it.
const char* const kGameKeys[] = {"num",
                                 "StartAmount",
                                 "FirstTime",
                                 "Ticket",
                                 "BankOpen",
                                 "Atm_Unlock",
                                 "WatchCount1500",
                                 "WatchCount2500",
                                 "TotalMoney",
                                 "Diamonds",
                                 "C_Deposit",
                                 "Deposit_Cus",
                                 "C_Withdraw",
                                 "Withdraw_Cus",
                                 "C_LoanGiven",
                                 "Loan_Cus",
                                 "C_LoanRec",
                                 "Recover_Cus",
                                 "AtmFee",
                                 "LoanFee",
                                 "WidraFee",
                                 "BT",
                                 "BR",
                                 "UsedCash",
                                 "UnlockWithdrawDesk",
                                 "UnlockLoanDesk",
                                 "UnlockLoanRecDesk",
                                 "UnlockBillsDesk",
                                 "UnlocAtm",
                                 "W_Unlock",
                                 "DayCount",
                                 "billpayfirst",
                                 "CurrentPoints",
                                 "CurrentLevel",
                                 "FirstTimeleaveOnboarding",
                                 "TBillAmount",
                                 "CashInHand",
                                 "dropped_positions",
                                 "money",
                                 "video",
                                 "IsFirstRun",
                                 "TAP",
                                 "FirstAmount",
                                 "AllInvestments",
                                 "actionBTNonboard",
                                 "AgainDeal",
                                 "trashOnboard",
                                 "Scanner",
                                 "Objective",
                                 "DepositPC",
                                 "Joystick_onboard",
                                 "Clean",
                                 "Cleaning",
                                 "customer",
                                 "thiefappeared",
                                 "theifmoney",
                                 "CartData",
                                 "TotalPrice",
                                 "ShopPurhase",
                                 "StoreKey",
                                 "CarCount",
                                 "SoldCarDataList",
                                 "Task",
                                 "Complete",
                                 "Accepted",
                                 "TaskStock",
                                 "CompleteStock",
                                 "CollectedDay",
                                 "NextDay",
                                 "MusicOnPref",
                                 "SoundOnPref",
                                 "Sensitivity",
                                 "onstartsoundvalue",
                                 "FirstOpen"};

// Each counter saves its state under five keys of its own. A key must be filled in, must not be
// one of the game's keys and must not be used twice, or one saved value would replace another.
TEST(BankScene, CounterKeysAreUniqueAndApartFromTheGamesOwnKeys) {
    TestGame game;
    const std::set<std::string> gameKeys(std::begin(kGameKeys), std::end(kGameKeys));
    std::map<std::string, std::string> owner;
    for (Counter* c : game.scene().FindObjectsOfType<Counter>(true)) {
        // These are registered field names and must keep this exact spelling, because StringField
        // looks them up as text.
        for (const char* field :
             {"SavedMoneyKey", "SavedMoneyLimitKey", "LockKey", "LimirPriceKey", "Hiredkey"}) {
            const std::string key = StringField(*c, field);
            const std::string who = c->gameObject().name + "." + field;
            EXPECT_FALSE(key.empty()) << who;
            EXPECT_EQ(gameKeys.count(key), 0u) << who << " \"" << key << "\" is a key of the game";
            // The map remembers which drawer and field took a key first. On a clash emplace leaves
            // that entry alone and returns it, so the message can name both users of the key.
            auto [it, fresh] = owner.emplace(key, who);
            EXPECT_TRUE(fresh) << who << " \"" << key << "\" is also " << it->second;
        }
    }
    // Eight drawers with five keys each make 40 different keys. This also catches a missing
    // counter, which the loop would pass over: seven drawers would give only 35.
    EXPECT_EQ(owner.size(), 8u * 5u);
}

// Walks the customer desks in opening order and carries the previous desk's level and price along,
// so each desk is compared with the one before it.
TEST(BankScene, CounterValuesMakeAPlayableProgression) {
    TestGame game;
    auto counters = CountersByDepartment(game.scene());
    // Customer desks in the order the levels open them.
    const Countertype order[] = {Countertype::Deposit,  Countertype::WithDraw,
                                 Countertype::GiveLoan, Countertype::LoanRecovery,
                                 Countertype::BillPay,  Countertype::Investment};
    // The starting values set the lower bounds for the first desk: its level must be at least 1,
    // while a price of 0 is still accepted because it is above -1.
    int lastLevel = 0;
    int lastPrice = -1;
    for (Countertype d : order) {
        Counter* c = counters[d];
        ASSERT_NE(c, nullptr);
        SCOPED_TRACE(c->gameObject().name);
        EXPECT_EQ(c->UnlockedAtStart, d == Countertype::Deposit);
        EXPECT_FALSE(c->ForStaffUseOnly);
        EXPECT_GT(c->UnlockAtLevel, lastLevel) << "each desk opens at a later level";
        EXPECT_GT(c->CounterPrize, lastPrice) << "and costs more";
        // Equal levels are fine here, so a cashier may be on offer as soon as the desk is.
        EXPECT_GE(c->HireAtLevel, c->UnlockAtLevel) << "no cashier before the desk can open";
        EXPECT_GE(c->MoneyLimit, 1000);
        EXPECT_LE(c->MoneyLimit, 2000);
        EXPECT_GT(c->MaxMoneyLimit, c->MoneyLimit);
        EXPECT_GT(c->Dummy_unlimited_amount, c->MaxMoneyLimit)
            << "the unlimited deposit lends more room";
        lastLevel = c->UnlockAtLevel;
        lastPrice = c->CounterPrize;
    }
    // The two staff drawers are outside the progression, so level, price and limits are not
    // compared; what counts is that they are open from the first moment.
    for (Countertype d : {Countertype::BankVault, Countertype::GeneratedCashTable}) {
        Counter* c = counters[d];
        SCOPED_TRACE(c->gameObject().name);
        EXPECT_TRUE(c->UnlockedAtStart);
        EXPECT_TRUE(c->ForStaffUseOnly);
        EXPECT_FALSE(c->Islocked());
    }
}

float Distance(const Vec3& a, const Vec3& b) {
    return glm::length(a - b);
}

// Checks three things for each queue: its first spot lies at the serving zone, later spots lead
// away from the desk, and its facing anchor looks towards the desk.
TEST(BankScene, QueuesLineUpInFrontOfTheirDesksAndFaceThem) {
    TestGame game;
    Scene& scene = game.scene();
    auto counters = CountersByDepartment(scene);
    struct Queue {
        Countertype department;
        const char* spots;
    };
    // In the order of the facing anchors.
    const Queue queues[] = {
        {Countertype::Deposit, "BillingPoints"}, {Countertype::WithDraw, "WithdrawPoints"},
        {Countertype::GiveLoan, "LoanPoints"},   {Countertype::LoanRecovery, "LoanRecPoints"},
        {Countertype::BillPay, "BillPoints"},    {Countertype::Investment, "InvestPoints"}};
    // Anchors and queues are matched by index alone, so the children of Rotationpoints must stay
    // in the order of the table above. The size check keeps facing[q] within range.
    const auto& facing = Named(scene, "Rotationpoints")->transform().children();
    ASSERT_EQ(facing.size(), std::size(queues));
    for (std::size_t q = 0; q < std::size(queues); ++q) {
        GameObject& desk = counters[queues[q].department]->gameObject();
        SCOPED_TRACE(desk.name);
        const Vec3 deskPos = desk.transform().position();
        const Vec3 zone = Named(scene, desk.name + "/ServingZone")->transform().position();
        const auto& spots = Named(scene, queues[q].spots)->transform().children();
        ASSERT_GE(spots.size(), 3u) << "at least the queue's capacity";
        EXPECT_LT(Distance(spots[0]->position(), zone), 0.5f) << "spot 0 is where the desk serves";
        // Starts at 1 because each spot is measured against the one before it. If spot 0 is 1.5
        // from the desk, spot 1 must be more than 2.1 away, which keeps people from standing
        // inside each other or queuing sideways.
        for (std::size_t i = 1; i < spots.size(); ++i) {
            EXPECT_GT(Distance(spots[i]->position(), deskPos),
                      Distance(spots[i - 1]->position(), deskPos) + 0.6f)
                << "spot " << i << " stands behind spot " << i - 1;
        }
        const Transform& face = *facing[q];
        // The height is removed so that a tall desk or a raised anchor does not count as looking
        // up or down. After normalizing, the dot product is the cosine of the angle between the
        // two directions, and 0.95 allows about 18 degrees either way.
        Vec3 toDesk = deskPos - face.position();
        toDesk.y = 0.0f;
        EXPECT_GT(glm::dot(face.forward(), glm::normalize(toDesk)), 0.95f)
            << face.gameObject().name;
    }
}

TEST(BankScene, PeopleEnterAndLeaveThroughTheStreet) {
    TestGame game;
    Scene& scene = game.scene();
    // South is towards smaller z, so this wall's z is the line between the hall and the street.
    // With the wall at -10, a spawn point or the end point would have to lie below -13.
    const float southWall = Named(scene, "WallSouthWest")->transform().position().z;
    for (Transform* spawn : Named(scene, "SpawnPoints")->transform().children())
        EXPECT_LT(spawn->position().z, southWall - 3.0f) << spawn->gameObject().name;
    EXPECT_LT(Named(scene, "Endpoint")->transform().position().z, southWall - 3.0f);
    // The player starts in the street, facing the front doors the game opens at start.
    GameObject* spawnPos = Named(scene, "spawnPos");
    // The player needs no extra margin, only a place outside the wall. A forward z above 0.99
    // means looking north to within about 8 degrees.
    EXPECT_LT(spawnPos->transform().position().z, southWall);
    EXPECT_GT(spawnPos->transform().forward().z, 0.99f);
    EXPECT_LT(
        Distance(Named(scene, "Player")->transform().position(), spawnPos->transform().position()),
        0.01f);
    EXPECT_EQ(Named(scene, "Player")->tag, "Player");
}

// Starts from the tag and then from the names. The first pass checks whatever is tagged as a wall;
// the second makes sure that the five outer walls are among them, which the count alone could not
// show.
TEST(BankScene, WallsAreStaticVisibleAndTagged) {
    TestGame game;
    const std::vector<GameObject*> walls = game.scene().FindGameObjectsWithTag("Wall");
    EXPECT_GE(walls.size(), 6u);
    for (GameObject* w : walls) {
        EXPECT_TRUE(w->isStatic) << w->Path();
        EXPECT_NE(w->GetComponent<Look>(), nullptr) << w->Path();
    }
    for (const char* name : {"WallNorth", "WallSouthWest", "WallSouthEast", "WallWest", "WallEast"})
        EXPECT_EQ(Named(game.scene(), name)->tag, "Wall") << name;
    // Everything the player can see has a look; the anchors do not.
    for (const char* name :
         {"DepositDesk", "Vault", "CashPickTable", "TokenMachine", "SignBoard/SignPanel",
          "Atm_Machine", "Sofa", "ReceptionTable", "StoreDoor1", "VaultDoor1"})
        EXPECT_NE(Named(game.scene(), name)->GetComponent<Look>(), nullptr) << name;
}

}  // namespace
}  // namespace vk
