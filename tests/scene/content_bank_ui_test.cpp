// The bank's screen from content/: layout on the reference canvas, the buttons' wiring as the
// player meets it (open, close, buy, raise, pay), and the currencies' effect templates.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cash/counter.h"
#include "cash/player_object_holder_manager.h"
#include "core/coin_animator.h"
#include "core/game_manager.h"
#include "core/score_manager.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/panel.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_rect.h"
#include "staff/employees_manager.h"
#include "support/test_game.h"

namespace vk {
namespace {

// Loads the bank's scene in a TestGame and checks it by resolving widget rectangles, pressing
// buttons by name or path, and reading back live components and saved values. The layout tests
// work on a default game as it comes. Tests that depend on progress or money create the game
// unstarted, fill its store, call Start() and run frames before looking at anything. Object names
// and store keys are plain strings shared with the scene and the game code, so renaming one there
// means changing it here too.
constexpr float kW = kCanvasWidth;
constexpr float kH = kCanvasHeight;

// Gives 0 when the key is absent and also when it holds another type, because get_if yields null
// for a different alternative. An expected 0 therefore means "nothing saved or zero saved"; where
// the difference matters, a test should aim for a nonzero value.
int SavedInt(const TestGame& game, const std::string& key) {
    const auto v = game.Saved(key);
    const int* i = v ? std::get_if<int>(&*v) : nullptr;
    return i ? *i : 0;
}

// The player's total is stored as a float, unlike the vault and the diamonds, so it needs its own
// reader. SavedInt would return 0 for this key.
float SavedCash(const TestGame& game) {
    const auto v = game.Saved("TotalMoney");
    const float* f = v ? std::get_if<float>(&*v) : nullptr;
    return f ? *f : 0.0f;
}

// For tests that must write to the store before the scene comes up: they build the game with these
// options, store their values and then call Start() themselves.
TestGame::Options NotStarted() {
    TestGame::Options o;
    o.scene = "";
    return o;
}

// A saved game past the first start, with cash in the vault and in the player's total.
void StartRich(TestGame& game, int cash, int diamonds = 0) {
    game.store().StoreInt("StartAmount", 1);
    // The same amount goes to two places in two types: the player's total as a float, the vault as
    // an int. The tests' payment checks read only the float total, through SavedCash.
    game.store().StoreFloat("TotalMoney", static_cast<float>(cash));
    game.store().StoreInt("VaultMoney", cash);
    game.store().StoreInt("Diamonds", diamonds);
    game.store().StoreInt("UpdateReward", 1);  // the update gift would add diamonds
    // Past the front doors' onboarding step, whose bonus would land inside a measurement.
    game.store().StoreInt("num", 1);
    // Everything above has to be stored before this call. A test needing further values at startup
    // must store them before calling StartRich, as the shared limit popup's test does with
    // "Unlock_W".
    game.Start();
    game.Frames(2);
}

// Null means either that no object has this name or that it carries no Counter. Some callers use
// the result unchecked, so the desk names they pass must exist in the scene.
Counter* CounterOn(Scene& scene, const std::string& desk) {
    GameObject* o = scene.Find(desk);
    return o ? o->GetComponent<Counter>() : nullptr;
}

TEST(BankScreen, EveryWidgetLiesOnTheReferenceCanvas) {
    TestGame game;
    int widgets = 0;
    for (const auto& o : game.scene().objects()) {
        if (!o->GetComponent<UIRect>()) continue;
        ++widgets;
        const ScreenRect r = ResolveRect(*o, kW, kH);
        // Half a unit of slack on each side absorbs rounding in the resolved layout: a left edge
        // at -0.3 passes, one at -0.6 fails.
        EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.x + r.width <= kW + 0.5f &&
                    r.y + r.height <= kH + 0.5f)
            << o->Path() << " at " << r.x << ", " << r.y << " size " << r.width << " x "
            << r.height;
    }
    // Guards against an empty pass: if the walk found no widgets, the loop would check nothing and
    // still succeed.
    EXPECT_GT(widgets, 100);
}

// The comparisons are strict, so rectangles that only share an edge do not overlap. With one
// spanning 0 to 100 and the next starting at 100, the test 100 < 100 is false and the result is
// false.
bool Overlap(const ScreenRect& a, const ScreenRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

// Compares only buttons that are direct children of the same object; buttons under different
// parents are not measured against each other here. Whether a button is active plays no part, so
// two siblings may not share a place even if they are shown at different times.
TEST(BankScreen, NeighbouringButtonsNeverCoverEachOther) {
    TestGame game;
    for (const auto& o : game.scene().objects()) {
        std::vector<GameObject*> buttons;
        for (Transform* child : o->transform().children())
            if (child->gameObject().GetComponent<Button>()) buttons.push_back(&child->gameObject());
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            // Starting at i + 1 takes each pair once and never compares a button with itself.
            for (std::size_t j = i + 1; j < buttons.size(); ++j) {
                EXPECT_FALSE(
                    Overlap(ResolveRect(*buttons[i], kW, kH), ResolveRect(*buttons[j], kW, kH)))
                    << buttons[i]->Path() << " and " << buttons[j]->Path();
            }
        }
    }
}

// Unlike the sibling check, this takes named HUD parts wherever they sit in the hierarchy. Sixteen
// parts make 120 pairs, tested on four screens. Visibility is not considered, so every part needs
// a place of its own on all of them.
TEST(BankScreen, HudBarsAndButtonsKeepApartOnWideAndNarrowScreens) {
    TestGame game;
    const char* parts[] = {
        "MoneyBar",     "DiamondBar",      "LevelBar",    "TaskBar",     "CounterBoard",
        "RewardTimers", "UnlimitedTimers", "PauseBtn",    "ShopBtn",     "LedgerBtn",
        "Joystick",     "actionBTN",       "DepositPick", "DepositDrop", "b_Counter_Cash_Refill",
        "Leave"};
    // Besides the reference canvas these are a 4:3, a 20:9 and a smaller 16:9 screen. Parts
    // anchored to opposite edges move towards each other on the narrow one, which the reference
    // size alone would not reveal.
    const struct { float w, h; } screens[] = {{kW, kH}, {1440, 1080}, {2400, 1080}, {1280, 720}};
    for (const auto& screen : screens) {
        for (std::size_t i = 0; i < std::size(parts); ++i) {
            for (std::size_t j = i + 1; j < std::size(parts); ++j) {
                GameObject* a = game.Object(parts[i]);
                GameObject* b = game.Object(parts[j]);
                ASSERT_TRUE(a && b);
                EXPECT_FALSE(Overlap(ResolveRect(*a, screen.w, screen.h),
                                     ResolveRect(*b, screen.w, screen.h)))
                    << parts[i] << " and " << parts[j] << " on " << screen.w << " x " << screen.h;
            }
        }
    }
}

TEST(BankScreen, ButtonsThatGameCodeRebindsCarryNoSceneBindings) {
    // Scene bindings cannot be removed at run time, so one here would fire next to whatever the
    // game binds (the raise buttons would raise the first desk as well as the one in view).
    TestGame game;
    for (const char* name : {"actionBTN", "DepositPick", "DepositDrop", "b_Counter_Cash_Refill",
                             "LimitIncreasePopup/Window/b_Increase_Cash_limit",
                             "LimitIncreasePopup/Window/Increase_WatchVideo"}) {
        GameObject* o = game.Object(name);
        ASSERT_NE(o, nullptr);
        const Button* b = o->GetComponent<Button>();
        ASSERT_NE(b, nullptr) << name;
        // The three counts are added so that a binding on press, release or click is caught by one
        // check; being counts, they cannot cancel out.
        EXPECT_EQ(
            b->onClick.PersistentCount() + b->onDown.PersistentCount() + b->onUp.PersistentCount(),
            0u)
            << name;
    }
}

TEST(BankScreen, EveryPopupClosesFromItsOwnButton) {
    TestGame game;
    int popups = 0;
    for (Panel* panel : game.scene().FindObjectsOfType<Panel>(true)) {
        GameObject& p = panel->gameObject();
        // Only modal panels are held to the rule that they have their own close button.
        if (!panel->modal || p.name == "DoorScanner")
            continue;  // the scanner closes by its own leave action
        ++popups;
        // Opened directly rather than through the game's own route, so the check depends on the
        // close button's wiring alone.
        p.SetActive(true);
        const std::string window = p.Path() + "/Window/";
        // The pause popup is the one exception to the naming convention: its closing button is the
        // one that resumes the game. A new popup needs Window/CloseBtn to pass.
        const std::string close = p.name == "pausePopup" ? "ResumeBtn" : "CloseBtn";
        EXPECT_TRUE(game.Press(window + close));
        game.Frames(1);
        EXPECT_FALSE(p.activeSelf()) << window + close << " leaves " << p.name << " open";
    }
    // Keeps the loop from passing with nothing to check, for example if the modal flag were lost
    // from the panels.
    EXPECT_GE(popups, 20);
}

TEST(BankScreen, HudButtonsOpenTheirPanels) {
    TestGame game;
    const struct {
        const char* button;
        const char* panel;
    } cases[] = {{"ShopBtn", "shop"}, {"LedgerBtn", "LedgerPanel"}, {"PauseBtn", "pausePopup"}};
    for (const auto& c : cases) {
        GameObject* panel = game.Object(c.panel);
        ASSERT_NE(panel, nullptr);
        EXPECT_FALSE(panel->activeSelf()) << c.panel << " starts hidden";
        EXPECT_TRUE(game.Press(c.button));
        // The pause runs the loading panel first and opens its popup when that has run.
        for (int i = 0; i < 600 && !panel->activeSelf(); ++i) game.Frames(1);
        EXPECT_TRUE(panel->activeSelf()) << c.button << " opens " << c.panel;
        panel->SetActive(false);
        // Puts time back to normal speed before the next row, in case opening this panel slowed or
        // stopped it.
        game.scene().services().clock->SetTimeScale(1.0f);
    }
}

TEST(BankScreen, EachCashHireButtonShowsItsDesksCashierPrice) {
    TestGame game;
    auto* m = game.scene().Instance<EmployeesManager>();
    ASSERT_NE(m, nullptr);
    // Buttons and desks are both taken from the manager's own fields, so a field wired to the
    // wrong row in the scene shows up as a wrong price.
    const std::pair<Button*, GameObject*> rows[] = {
        {m->B_Deposite_Hire, m->DepositCounter}, {m->B_Withdraw_Hire, m->WithDrawCounter},
        {m->B_Loan_Hire, m->LoanCounter},        {m->B_LoanRec_Hire, m->LoanRecoveryCounter},
        {m->B_Bills_Hire, m->BillsCounter},
    };
    for (const auto& [button, desk] : rows) {
        ASSERT_NE(button, nullptr);
        ASSERT_NE(desk, nullptr);
        const Counter* c = desk->GetComponent<Counter>();
        ASSERT_NE(c, nullptr);
        const Text* label =
            game.Object(button->gameObject().Path() + "/Label")->GetComponent<Text>();
        ASSERT_NE(label, nullptr);
        // The expected text is built from the desk's live cost, so a cost of 500 requires "Hire:
        // 500$". Changing a price in the scene means changing the label as well, but not this
        // test.
        EXPECT_EQ(label->text, "Hire: " + std::to_string(c->EmployeeCost) + "$")
            << desk->name << ": the button says what the cashier costs";
    }
}

TEST(BankScreen, TheCashInHandShowsAsANumberOnlyWhileCarrying) {
    struct Case {
        int carried;
        bool shown;
        const char* text;
    };
    // The order matters, since one game runs through all rows: the readout must go from shown to
    // hidden and then come back with a new amount.
    const Case cases[] = {{1500, true, "$1500"}, {0, false, ""}, {500, true, "$500"}};
    TestGame game(NotStarted());
    game.store().StoreInt("num", 21);
    game.store().StoreInt("StartAmount", 1);
    game.store().StoreInt("CashInHand", 12000);
    game.Start();
    game.Frames(2);
    GameObject* readout = game.Object("CarriedCash");
    ASSERT_NE(readout, nullptr);
    EXPECT_TRUE(readout->activeSelf()) << "a stack restored from the save shows at once";
    EXPECT_EQ(game.Text("CarriedCash/CarriedAmount"), "$12000");
    auto* holder = game.scene().FindObjectOfType<PlayerObjectHolderManager>(true);
    ASSERT_NE(holder, nullptr);
    for (const Case& c : cases) {
        // Sets the carried amount directly, without a pickup. The readout has one frame to follow
        // it.
        holder->Money = c.carried;
        game.Frames(1);
        EXPECT_EQ(readout->activeSelf(), c.shown) << c.carried;
        // The text is checked only while the readout is visible; what it holds when hidden is left
        // open.
        if (c.shown) {
            EXPECT_EQ(game.Text("CarriedCash/CarriedAmount"), c.text);
        }
    }
    // It never catches a touch meant for the world or the buttons.
    EXPECT_FALSE(IsRaycastTarget(*readout));
}

TEST(BankScreen, FlyingIconsPassOverTheHudButUnderEveryPanel) {
    TestGame game;
    // Uses EXPECT because gtest's ASSERT macros return without a value and cannot be used in a
    // lambda that returns one. A missing root yields 0, but the failure has already been recorded
    // by then.
    auto order = [&](const char* root) {
        GameObject* o = game.Object(root);
        EXPECT_NE(o, nullptr) << root;
        const UIRect* r = o ? o->GetComponent<UIRect>() : nullptr;
        EXPECT_NE(r, nullptr) << root;
        return r ? r->sortOrder : 0;
    };
    const int effects = order("Effects");
    // Strictly greater: an equal sort order would not settle which of the two is drawn on top.
    EXPECT_GT(effects, order("HUD"));
    EXPECT_GT(effects, order("DayHud"));
    for (const char* panels : {"TerminalUI", "StaffUI", "CounterPopups", "LevelsUI", "Panels"})
        EXPECT_LT(effects, order(panels)) << "coins would fly over " << panels;
}

// One way of paying for a desk, with the balances the game starts with. The name does double duty:
// it becomes the test's suffix, and "cash" is compared to decide whether money should have been
// spent.
struct UnlockWay {
    const char* name;
    const char* button;
    int cash;
    int diamonds;
};

class BankUnlockPopups : public ::testing::TestWithParam<UnlockWay> {};

TEST_P(BankUnlockPopups, EachPopupBuysTheDeskThatOwnsIt) {
    const UnlockWay& way = GetParam();
    TestGame game(NotStarted());
    StartRich(game, way.cash, way.diamonds);
    Scene& scene = game.scene();
    const char* desks[] = {"WithdrawDesk", "LoanDesk", "RecoveryDesk", "BillsDesk",
                           "InvestmentDesk"};
    // The desks are bought one after another in a single game, so the starting balance has to
    // cover all five, and each round can check that the desks further down the list are still
    // locked.
    for (std::size_t i = 0; i < std::size(desks); ++i) {
        Counter* c = CounterOn(scene, desks[i]);
        ASSERT_NE(c, nullptr);
        SCOPED_TRACE(desks[i]);
        ASSERT_TRUE(c->Islocked());
        ASSERT_NE(c->CounterUnlockPopup, nullptr);
        Text* price =
            game.Object(c->CounterUnlockPopup->Path() + "/Window/PriceText")->GetComponent<Text>();
        ASSERT_NE(price, nullptr);
        EXPECT_EQ(price->text, std::to_string(c->CounterPrize) + "$")
            << "the popup shows the desk's own price";

        // Read anew each round, because with the cash way the earlier desks have already lowered
        // the total.
        const float cashBefore = SavedCash(game);
        c->CounterUnlockPopup->SetActive(true);
        EXPECT_TRUE(game.Press(c->CounterUnlockPopup->Path() + "/Window/" + way.button));
        game.Wait(0.5);  // a video closes after a few frames
        EXPECT_FALSE(c->Islocked());
        EXPECT_FALSE(c->CounterUnlockPopup->activeSelf());
        EXPECT_EQ(c->LockImage->activeSelf(), false) << "the padlock goes";
        for (std::size_t j = i + 1; j < std::size(desks); ++j)
            EXPECT_TRUE(CounterOn(scene, desks[j])->Islocked()) << desks[j] << " stays locked";
        // Only the cash way costs money. For diamonds and video the expected payment is 0, so the
        // total must stay exactly as it was.
        const float paid =
            std::string(way.name) == "cash" ? static_cast<float>(c->CounterPrize) : 0.0f;
        EXPECT_FLOAT_EQ(SavedCash(game), cashBefore - paid);
    }
    if (way.diamonds > 0) {
        // Five desks at 3 diamonds each take 15 of the 16. The 1 left over is deliberate value for
        // the check: SavedInt returns 0 for a missing key, so only a real saved balance can match.
        EXPECT_EQ(SavedInt(game, "Diamonds"), way.diamonds - 3 * 5);
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, BankUnlockPopups,
                         ::testing::Values(UnlockWay{"cash", "CashBtn", 30000, 0},
                                           UnlockWay{"diamonds", "DiamondBtn", 100, 16},
                                           UnlockWay{"video", "VideoBtn", 100, 0}),
                         [](const ::testing::TestParamInfo<UnlockWay>& p) {
                             // Gtest builds the test names from this, so each name must be unique
                             // and contain only letters and digits.
                             return std::string(p.param.name);
                         });

TEST(BankScreen, TheSharedLimitPopupRaisesTheDeskThatOpenedIt) {
    TestGame game(NotStarted());
    // Has to come before StartRich, which starts the game; the withdraw desk must already be
    // unlocked when its limit is raised.
    game.store().StoreInt("Unlock_W", 1);
    StartRich(game, 20000);
    Scene& scene = game.scene();
    Counter* deposit = CounterOn(scene, "DepositDesk");
    Counter* withdraw = CounterOn(scene, "WithdrawDesk");
    ASSERT_TRUE(deposit && withdraw);
    ASSERT_FALSE(withdraw->Islocked());
    // Both limits are noted before any raise, so that the later checks can tell which desk a press
    // affected.
    const int depositLimit = deposit->MoneyLimit;
    const int withdrawLimit = withdraw->MoneyLimit;

    deposit->Show_limitIncrease_when_hired();
    EXPECT_TRUE(game.Object("LimitIncreasePopup")->activeSelf());
    EXPECT_EQ(game.Text("LimitIncreasePopup/Window/Limitpopuptext"),
              "Currunt Cash limit " + std::to_string(depositLimit));
    EXPECT_EQ(game.Text("LimitIncreasePopup/Window/LimitPrice_Text"), "2000$");
    const Image* current = game.Object("C_Limit_bar")->GetComponent<Image>();
    const Image* next = game.Object("N_Limit_bar")->GetComponent<Image>();
    // The bar shows the limit as a share of the maximum. The cast keeps the division in floating
    // point; a limit of 2000 out of 10000 has to give 0.2, where whole numbers would give 0.
    EXPECT_FLOAT_EQ(current->fillAmount(),
                    static_cast<float>(depositLimit) / deposit->MaxMoneyLimit);
    EXPECT_GT(next->fillAmount(), current->fillAmount());
    EXPECT_TRUE(game.Press("LimitIncreasePopup/Window/b_Increase_Cash_limit"));
    EXPECT_EQ(deposit->MoneyLimit, depositLimit + deposit->Increase_Value);
    EXPECT_FALSE(game.Object("LimitIncreasePopup")->activeSelf());

    withdraw->Show_limitIncrease_when_hired();
    // The same button as before, now opened from the other desk. The press must reach the withdraw
    // desk only, so a binding left over from the first opening would show in the deposit limit
    // below.
    EXPECT_TRUE(game.Press("LimitIncreasePopup/Window/b_Increase_Cash_limit"));
    EXPECT_EQ(withdraw->MoneyLimit, withdrawLimit + withdraw->Increase_Value);
    EXPECT_EQ(deposit->MoneyLimit, depositLimit + deposit->Increase_Value)
        << "the first desk is not raised again";
    // Two raises at 2000 each leave 16000. A press that raised and charged both desks would leave
    // less.
    EXPECT_FLOAT_EQ(SavedCash(game), 20000.0f - 2000.0f - 2000.0f);
}

TEST(BankScreen, TheUnblockPopupPaysTheBillDebt) {
    TestGame game(NotStarted());
    StartRich(game, 5000);
    // The debt is written after the game has started, so the popup has to pick it up from the
    // store when it is shown rather than rely on a value read at startup.
    game.store().StoreInt("billpayfirst", 700);
    Counter* bills = CounterOn(game.scene(), "BillsDesk");
    ASSERT_NE(bills, nullptr);
    bills->ShowUnBlockpopup();
    EXPECT_TRUE(game.Object("UnBlocBlock_Popup")->activeSelf());
    EXPECT_EQ(game.Text("RemainingAmount"), "700$");
    EXPECT_TRUE(game.Press("UnBlocBlock_Popup/Window/PayBtn"));
    // Holds whether the debt is saved as 0 or its key is removed, since SavedInt gives 0 for both.
    EXPECT_EQ(SavedInt(game, "billpayfirst"), 0);
    EXPECT_FLOAT_EQ(SavedCash(game), 4300.0f);
    EXPECT_FALSE(game.Object("UnBlocBlock_Popup")->activeSelf());
}

TEST(BankScreen, TheTicketPanelBuysTheMachineOnceTheBankIsClean) {
    TestGame game(NotStarted());
    StartRich(game, 500);
    GameManager* gm = game.scene().Instance<GameManager>();
    ASSERT_NE(gm, nullptr);
    EXPECT_TRUE(gm->Check) << "a new bank is cleaned before its ticket machine can be bought";
    gm->Ticket_Panel->SetActive(true);
    // The press itself succeeds, as the button is live, but with Check still set it must buy
    // nothing.
    EXPECT_TRUE(game.Press("Ticket_Panel/Window/BuyBtn"));
    EXPECT_EQ(SavedInt(game, "Ticket"), 0);

    // Stands for the finished cleaning: the flag is cleared by hand so the test need not play
    // through it.
    gm->Check = false;
    EXPECT_TRUE(game.Press("Ticket_Panel/Window/BuyBtn"));
    EXPECT_EQ(SavedInt(game, "Ticket"), 1);
    EXPECT_FALSE(gm->Ticket_Panel->activeSelf());
    EXPECT_TRUE(game.Object("TokenMachine_Unlock")->activeSelf());
    EXPECT_FALSE(game.Object("TokenMachine_lock")->activeSelf());
    // One purchase at 100 from 500. The total also proves that the refused first press took no
    // money.
    EXPECT_FLOAT_EQ(SavedCash(game), 400.0f);
}

TEST(BankScreen, EffectTemplatesFlyToWidgetsOfTheScreen) {
    TestGame game;
    Scene& scene = game.scene();
    ScoreManager* score = scene.Instance<ScoreManager>();
    ASSERT_NE(score, nullptr);
    const struct {
        const ObjectTemplate* effect;
        GameObject* canvas;
        bool hasText;
    } effects[] = {{score->cashGainIcon, score->canvasRect, false},
                   {score->diamondGainIcon, score->canvasRect, false},
                   {score->cashGainAmount, score->CcanvasRect, true},
                   {score->cashLossAmount, score->CcanvasRect, true},
                   {score->diamondLossAmount, score->DcanvasRect, true},
                   {score->diamondGainAmount, score->DcanvasRect, true},
                   {score->levelGainAmount, score->LevelcanvasRect, true}};
    // Marks where the log stands before any copy is made, so that only lines written by the
    // instantiations below are judged.
    const std::size_t linesBefore = game.LogLines().size();
    for (const auto& e : effects) {
        ASSERT_NE(e.effect, nullptr);
        ASSERT_NE(e.canvas, nullptr);
        // Each copy is parented to the canvas that the score manager holds for its effect, with no
        // rotation, before it is asked for its target.
        GameObject& copy = scene.Instantiate(*e.effect, Vec3(0.0f), Quat(1.0f, 0.0f, 0.0f, 0.0f),
                                             &e.canvas->transform());
        SCOPED_TRACE(copy.name);
        CoinAnimator* a = copy.GetComponent<CoinAnimator>();
        ASSERT_NE(a, nullptr);
        GameObject* target = a->ChooseTarget();
        ASSERT_NE(target, nullptr);
        EXPECT_NE(target->GetComponent<UIRect>(), nullptr) << "it flies to a widget";
        EXPECT_EQ(a->BonusText != nullptr, e.hasText);
        if (a->BonusText) {
            // The text must be the copy's own component. A reference still pointing at another
            // object would put the amount somewhere other than on the flying icon.
            EXPECT_EQ(&a->BonusText->gameObject(), &copy);
        }
    }
    // A scene path in a template that no longer resolves is logged, not thrown.
    for (std::size_t i = linesBefore; i < game.LogLines().size(); ++i)
        EXPECT_NE(game.LogLines()[i].text.rfind("template ", 0), 0u) << game.LogLines()[i].text;
}

}  // namespace
}  // namespace vk

namespace vk {
namespace {

// The carried cash's video delivery, as the bank from content/ offers it.
TEST(BankScreen, TheDeliveryButtonTakesTheCarriedCashToTheVaultForAVideo) {
    // Step and carried cash are varied separately: 21 with 1500 shows the button while 21 with 0
    // does not, and 12, 14 and 19 hide it although 1500 is carried.
    struct Case {
        int step;
        int carried;
        bool shown;
    };
    // From step 13 with at least a bundle, except at steps 14, 15 and 19.
    const Case cases[] = {{21, 1500, true},  {13, 500, true},   {12, 1500, false},
                          {14, 1500, false}, {19, 1500, false}, {21, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "step " << c.step << ", carrying " << c.carried);
        // A fresh game for each row, because both values are read from the save at startup and a
        // delivery changes the save.
        TestGame game(NotStarted());
        game.store().StoreInt("StartAmount", 1);
        game.store().StoreFloat("TotalMoney", 4000.0f);
        game.store().StoreInt("VaultMoney", 4000);
        game.store().StoreInt("UpdateReward", 1);
        game.store().StoreInt("num", c.step);
        game.store().StoreInt("CashInHand", c.carried);
        game.Start();
        game.Frames(2);
        GameObject* button = game.scene().Find("Delivery_button");
        ASSERT_NE(button, nullptr) << "the HUD has the button";
        // Looks at the whole parent chain, so a button that is on inside a hidden parent counts as
        // not shown.
        EXPECT_EQ(button->activeInHierarchy(), c.shown);
        if (!c.shown) continue;

        // The video's outcome is scripted before the press, so that it is watched to the end and
        // the delivery is earned.
        game.video().SetMode(ScriptedVideoService::Mode::Watch);
        ASSERT_TRUE(game.Press("Delivery_button"));
        // Leaves time for the video to close and the delivery to finish before the balances are
        // read.
        game.Frames(240);
        EXPECT_EQ(SavedInt(game, "CashInHand"), 0);
        // The vault gains exactly what was carried: 4000 and 1500 make 5500, 4000 and 500 make
        // 4500.
        EXPECT_EQ(CounterOn(game.scene(), "Vault")->Money, 4000 + c.carried);
        EXPECT_FALSE(button->activeSelf()) << "nothing left to deliver";
    }
}

}  // namespace
}  // namespace vk
