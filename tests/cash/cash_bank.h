/*
 * Runs the game's own scene with saved values chosen beforehand. The constructor holds play back,
 * a test may then put further keys in the store, and Begin() adds the step and the money, starts
 * the game and lets it settle for half a second. The accessors look their objects up in the
 * current scene on each call, so they are for use after Begin().
 */
#pragma once

// The real bank from content/ with the saved state a test sets before play starts: past the
// onboarding and the first-start grant, with the cash the test gives it.

#include <gtest/gtest.h>

#include <string>

#include "cash/atm.h"
#include "cash/cash_deposit_filler.h"
#include "cash/cash_generator.h"
#include "cash/cash_to_gold_conversion.h"
#include "cash/counter.h"
#include "core/score_manager.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "support/test_game.h"

namespace vk::testing {

class CashBank : public ::testing::Test {
  protected:
    CashBank() : game(NotStarted()) {}

    static TestGame::Options NotStarted() {
        TestGame::Options o;
        // With no scene named, constructing the game does not start play, which leaves time to
        // fill the store.
        o.scene.clear();
        return o;
    }

    // Saved values first, then play starts and settles.
    void Begin(int cash = 20000, int step = 21) {
        game.store().StoreInt("num", step);
        game.store().StoreInt("StartAmount", 1);
        game.store().StoreFloat("TotalMoney", static_cast<float>(cash));
        game.store().StoreInt("VaultMoney", cash);
        // Written only when absent, so a test can store its own value before Begin().
        if (!game.store().Contains("IsFirstRun")) game.store().StoreInt("IsFirstRun", 1);
        game.Start();
        game.Wait(0.5);
    }

    Scene& scene() { return game.scene(); }
    CashToGoldConversion& station() {
        return *scene().FindObjectOfType<CashToGoldConversion>(true);
    }
    Atm& atm() { return *scene().FindObjectOfType<Atm>(true); }
    CashGenerator& loose() { return *scene().Instance<CashGenerator>(); }
    CashDepositFiller& meters() { return *scene().Instance<CashDepositFiller>(); }
    Counter& table() { return *Drawer(Countertype::GeneratedCashTable); }
    Counter& vault() { return *Drawer(Countertype::BankVault); }
    float Cash() { return scene().Instance<ScoreManager>()->TotalCoins; }
    int Warnings(const std::string& containing) {
        int n = 0;
        for (const LogLine& l : game.LogLines()) {
            if (l.level == LogLevel::Warning && l.text.find(containing) != std::string::npos) ++n;
        }
        return n;
    }

    // Searches with `true`, as the other lookups do. table() and vault() dereference the result,
    // so the scene must hold a counter of both departments.
    Counter* Drawer(Countertype d) {
        for (Counter* c : scene().FindObjectsOfType<Counter>(true)) {
            if (c->Department == d) return c;
        }
        ADD_FAILURE() << "no counter of that department";
        return nullptr;
    }

    TestGame game;
};

}  // namespace vk::testing
