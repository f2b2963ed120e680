// Robberies: the days and the vault they need, thieves getting away with the drawers and the
// hands, the guard squad arresting them, a restart on the robbed day, and hiring guards.
#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "platform/media/audio_source.h"
#include "player/rpg_camera.h"
#include "staff/security_ai_manager.h"
#include "staff/theif_ai.h"
#include "staff_bank.h"

namespace vk::staff_test {
namespace {

// Runs robberies from trigger to aftermath, following the money in the drawers, the hands, the
// vault and the cash total as well as the saved keys. StartLoaded sets up amounts that can be told
// apart, then Start_Robbery or a pick at a desk sets things going, and the outcome depends on
// whether guards were hired in the save. Tests that need a theft shorten the thieves' arguing once
// they have all come in, because each thief carries its own wait. Restarting the game in the
// middle shows what the save keeps of a robbed day.
struct Robbery : StaffBank {
    // Day 6 (a robbery day), 9000 in the vault, 1200 in the deposit drawer, 1500 in the
    // withdrawal drawer and 1500 in the hands.
    void StartLoaded(bool guards, int day = 6) {
        Start(21, day, 9000, [guards](MemoryStore& s) {
            s.StoreInt("Unlock_W", 1);
            s.StoreInt("DepositMoney", 1200);
            s.StoreInt("WithdrawMoney", 1500);
            s.StoreInt("CashInHand", 1500);
            // Without guards the key is left out altogether, so the start also has to read a
            // missing key as not hired.
            if (guards) s.StoreInt("SecurityHired", 1);
        });
    }
    // Counts the thieves present in the scene, apart from the manager's own list, so a test can
    // tell whether the two agree.
    int ThievesInBank() { return static_cast<int>(scene().FindObjectsOfType<TheifAI>().size()); }
    SecurityAIManager& Squad() {
        return *Object("Security/Squad").GetComponent<SecurityAIManager>();
    }
    bool AlarmOn() {
        auto* alarm = Object("TheifManager").GetComponent<AudioSource>();
        // A missing audio source counts as a silent alarm, so the check gives false instead of
        // following a null pointer.
        return alarm && alarm->enabled();
    }
    // Waits until `done` or `seconds` pass; true when done.
    bool WaitFor(const std::function<bool()>& done, double seconds) {
        for (double t = 0.0; t < seconds; t += 0.25) {
            if (done()) return true;
            game->Wait(0.25);
        }
        return done();
    }
};

TEST_F(Robbery, OnlyEvenDaysOutsideTheSkipListWithEightThousandInTheVault) {
    Start(21, 2, 9000);
    struct Day {
        int day;
        bool robbery;
    };
    // Odd days fail by themselves; 4, 44, 46, 50 and 100 are even and fail only through the skip
    // list. Days 6, 48 and 102 show that robberies take up again after the skipped ones.
    for (const Day d :
         {Day{2, true}, Day{4, false}, Day{6, true}, Day{44, false}, Day{46, false}, Day{47, false},
          Day{48, true}, Day{50, false}, Day{100, false}, Day{101, false}, Day{102, true}}) {
        // The day is written straight into the running game, so the whole table needs just one
        // start.
        scene().Instance<TimerAndHealthManager>()->dayCount = d.day;
        EXPECT_EQ(Thieves().Day_IS_Even(), d.robbery) << "day " << d.day;
    }
    struct Vaulted {
        int money;
        bool enough;
    };
    // The limit itself is enough: 8000 passes and 7999 doesn't.
    for (const Vaulted v : {Vaulted{8000, true}, Vaulted{7999, false}, Vaulted{20000, true}}) {
        Vault().Money = v.money;
        EXPECT_EQ(Thieves().VaultHasCash(), v.enough) << v.money;
    }
}

TEST_F(Robbery, APickOffADeskWithAThousandInHandSetsItOff) {
    struct Case {
        const char* name;
        int day;
        int inHand;
        bool robbery;
    };
    // In the last case the hand goes from 500 to 1000 through the pick itself and still no robbery
    // starts, so reaching a thousand by this very bundle is not enough.
    for (const Case c : {Case{"robbery day", 6, 1000, true}, Case{"odd day", 5, 1000, false},
                         Case{"little in hand", 6, 500, false}}) {
        SCOPED_TRACE(c.name);
        Start(21, c.day, 9000, [c](MemoryStore& s) {
            s.StoreInt("DepositMoney", 1200);
            s.StoreInt("CashInHand", c.inHand);
        });
        // Plays the pick as touch input: look at the tray, show the pick button, hold it for two
        // frames and let go. One such press moves a bundle of 500.
        const ScenarioOutcome pick = game->RunScenario(
            "look Desks/DepositDesk/CashTray\ncall DepositPick SetActive true\ndown "
            "DepositPick\nframes 2\nup DepositPick\n");
        ASSERT_EQ(pick.exitCode, kScenarioPassed) << pick.message;
        EXPECT_EQ(Hands().Money, c.inHand + 500) << "the bundle moves either way";
        EXPECT_EQ(Thieves().robberies(), c.robbery ? 1 : 0);
        EXPECT_EQ(Thieves().RoberyOnceAday, c.robbery);
    }
}

TEST_F(Robbery, WithoutGuardsTheThievesTakeEveryDrawerAndTheHandsOnce) {
    StartLoaded(false);
    const float cash = Cash();
    const int vault = Vault().Money;
    ASSERT_FALSE(Shown("GuardStation"));
    Thieves().Start_Robbery();
    EXPECT_TRUE(Thieves().RoberyOnceAday);
    EXPECT_TRUE(AlarmOn());
    EXPECT_TRUE(Shown("Theif_Notification"));
    EXPECT_FALSE(Shown("TouchControls"));
    // The five come in at about 1.0, 1.5, 2.0, 2.5 and 3.0 seconds, so 3.6 leaves some room after
    // the last.
    game->Wait(3.6);
    EXPECT_EQ(ThievesInBank(), 5) << "one every half second after a second";
    EXPECT_EQ(Thieves().Theives.size(), 5u);
    EXPECT_EQ(Desk("DepositDesk").Money, 1200) << "nothing goes while they argue";
    // Shorter arguing than the template's, so the test runs quickly.
    for (TheifAI* thief : Thieves().Theives) thief->WaitBeforeReturning = 3.0f;

    // The first getaway empties everything together, so once the deposit drawer reads 0 the rest
    // can be checked at once. The total is 1200 + 1500 + 1500 = 4200.
    ASSERT_TRUE(WaitFor([&] { return Desk("DepositDesk").Money == 0; }, 60.0));
    EXPECT_EQ(Desk("WithdrawDesk").Money, 0);
    EXPECT_EQ(Hands().Money, 0);
    EXPECT_EQ(Thieves().stolenTotal(), 4200);
    EXPECT_EQ(Vault().Money, vault) << "the vault is not theirs";
    EXPECT_FLOAT_EQ(Cash(), cash);
    // The default of -1 tells a saved 0 from a key that was never written, so this proves the loss
    // reached the store.
    EXPECT_EQ(game->store().LoadInt("DepositMoney", -1), 0);
    EXPECT_EQ(game->store().LoadInt("CashInHand", -1), 0);
    EXPECT_EQ(game->store().LoadInt("thiefappeared"), 1);
    EXPECT_TRUE(Shown("GuardStation"));
    EXPECT_TRUE(Shown("Popuphire"));
    EXPECT_EQ(game->Text("Unlock_Text"), "Hire Security Guard");
    EXPECT_FALSE(AlarmOn());
    EXPECT_TRUE(Shown("TouchControls"));
    EXPECT_TRUE(scene().Instance<RPGCamera>()->enabled());

    ASSERT_TRUE(WaitFor([&] { return ThievesInBank() == 0; }, 90.0))
        << "the thieves run off and vanish at the entry";
    EXPECT_TRUE(Thieves().Theives.empty());
    EXPECT_EQ(Thieves().stolenTotal(), 4200) << "later departures take nothing more";

    Thieves().Start_Robbery();
    // Longer than the one second the first thief needs to appear, so a wrongly started robbery
    // would be seen.
    game->Wait(2.0);
    EXPECT_EQ(ThievesInBank(), 0) << "a second robbery the same day starts nothing";
    EXPECT_EQ(Thieves().robberies(), 1);
}

TEST_F(Robbery, WithGuardsTheSquadArrestsThemAndNothingIsStolen) {
    StartLoaded(true);
    EXPECT_TRUE(Shown("Security/RelaxedGuards"));
    EXPECT_FALSE(Shown("GuardStation"));
    Thieves().Start_Robbery();
    // The two waits stand on either side of the four-second mark: 3.8 seconds is too early for the
    // squad and 4.2 is late enough.
    game->Wait(3.8);
    EXPECT_FALSE(Shown("Security/Squad")) << "the squad runs out four seconds in";
    game->Wait(0.4);
    EXPECT_TRUE(Shown("Security/Squad"));
    EXPECT_FALSE(Shown("Security/RelaxedGuards"));
    for (TheifAI* thief : scene().FindObjectsOfType<TheifAI>())
        EXPECT_EQ(thief->gameObject().layer, GameManager::kDefaultLayer) << "not for the player";

    ASSERT_TRUE(WaitFor([&] { return Squad().allArrestsComplete; }, 60.0));
    game->Frames(2);
    EXPECT_EQ(ThievesInBank(), 0);
    EXPECT_EQ(game->Text("Unlock_Text"), "Thieves Arrested");
    EXPECT_TRUE(game->Logged("All thieves arrested! Starting return phase..."));
    EXPECT_TRUE(game->Logged("Guard 0 arrested Thief 0"));
    EXPECT_TRUE(Shown("TouchControls"));
    // The arrests end before the guards' work does; the squad stays visible until it has walked
    // back, and then the relaxed guards take its place.
    ASSERT_TRUE(WaitFor([&] { return !Shown("Security/Squad"); }, 60.0))
        << "the guards walk back and stand down";
    EXPECT_TRUE(Shown("Security/RelaxedGuards"));
    EXPECT_EQ(Desk("DepositDesk").Money, 1200);
    EXPECT_EQ(Desk("WithdrawDesk").Money, 1500);
    EXPECT_EQ(Hands().Money, 1500);
    EXPECT_EQ(Thieves().stolenTotal(), 0);
    // No thief got away, so the flag that makes the guard station appear stays unset.
    EXPECT_EQ(game->store().LoadInt("thiefappeared"), 0);
}

TEST_F(Robbery, AKilledGameResumesWithNoRobberyReplayedAndNoMoneyLost) {
    StartLoaded(false);
    Thieves().Start_Robbery();
    game->Wait(3.6);
    for (TheifAI* thief : Thieves().Theives) thief->WaitBeforeReturning = 3.0f;
    // The restart must come after the theft has happened, because this test is about a loss that
    // is already in the save.
    ASSERT_TRUE(WaitFor([&] { return Thieves().stolenTotal() > 0; }, 60.0));
    const int vault = Vault().Money;
    const float cash = Cash();
    game->Restart();
    game->Wait(0.5);
    EXPECT_EQ(Day(), 6);
    EXPECT_TRUE(Thieves().RoberyOnceAday) << "the robbed day is remembered";
    // Asks for a robbery again on the same saved day; the restored once-a-day flag has to refuse
    // it.
    Thieves().Start_Robbery();
    game->Wait(3.0);
    EXPECT_EQ(ThievesInBank(), 0);
    EXPECT_EQ(Vault().Money, vault);
    EXPECT_FLOAT_EQ(Cash(), cash);
    EXPECT_EQ(Desk("DepositDesk").Money, 0) << "what was stolen stays stolen, no more";
    EXPECT_TRUE(Shown("GuardStation")) << "the station stays offered";
}

TEST_F(Robbery, ARestartBeforeTheThievesGetAwayLosesNothing) {
    StartLoaded(false);
    Thieves().Start_Robbery();
    // By now all five thieves are inside, but with the template's full arguing time none has left.
    // The drawers and hands must therefore come back whole, even though the day already counts as
    // robbed.
    game->Wait(5.0);
    game->Restart();
    game->Wait(0.5);
    EXPECT_EQ(Desk("DepositDesk").Money, 1200);
    EXPECT_EQ(Hands().Money, 1500);
    EXPECT_EQ(ThievesInBank(), 0);
    Thieves().Start_Robbery();
    game->Wait(2.0);
    EXPECT_EQ(ThievesInBank(), 0) << "the day had its robbery";
}

TEST_F(Robbery, GuardsAreHiredForTenThousandOfVaultCashOrAVideo) {
    struct Case {
        const char* name;
        int vault;
        bool video;
        bool hired;
    };
    for (const Case c :
         {Case{"cash", 12000, false, true}, Case{"short of cash", 9999, false, false},
          Case{"video", 100, true, true}}) {
        SCOPED_TRACE(c.name);
        // The saved flag puts the guard station on offer from the start, so no robbery has to be
        // played first.
        Start(21, 3, c.vault, [](MemoryStore& s) { s.StoreInt("thiefappeared", 1); });
        ASSERT_TRUE(Shown("GuardStation"));
        const float cash = Cash();
        if (c.video) {
            // The video way asks for no money, which is why it succeeds with only 100 in the
            // vault.
            Thieves().Unlock();
        } else {
            Thieves().Unlock_cash();
        }
        game->Frames(2);
        EXPECT_EQ(Thieves().isEmployeHired, c.hired);
        EXPECT_EQ(game->store().LoadInt("SecurityHired"), c.hired ? 1 : 0);
        EXPECT_EQ(Shown("GuardStation"), !c.hired);
        EXPECT_EQ(Shown("Security"), c.hired);
        // Only a hire by cash costs anything: 12000 goes down to 2000, while the refused and the
        // video case keep their full amount.
        const float paid = c.hired && !c.video ? 10000.0f : 0.0f;
        EXPECT_FLOAT_EQ(Cash(), cash - paid);
        EXPECT_EQ(Vault().Money, c.vault - static_cast<int>(paid));
        // A second hire costs nothing more.
        Thieves().Unlock_cash();
        EXPECT_FLOAT_EQ(Cash(), cash - paid);
    }
}

TEST_F(Robbery, SavedFlagsThatAreNotCountsReadAsNoneWithAWarning) {
    // A negative number and a text in place of a number: the start must go on with both, treat
    // them as unset and log which key was wrong and why.
    Start(21, 3, 9000, [](MemoryStore& s) {
        s.StoreInt("thiefappeared", -4);
        s.StoreString("SecurityHired", "yes");
    });
    EXPECT_FALSE(Shown("GuardStation"));
    EXPECT_FALSE(Thieves().isEmployeHired);
    EXPECT_TRUE(game->Logged("Saved thiefappeared is -4, below 0; read as none."));
    EXPECT_TRUE(game->Logged("Saved SecurityHired is not a number; read as none."));
}

}  // namespace
}  // namespace vk::staff_test
