#pragma once

// The real bank for the staff tests: a save set up before the start (onboarding step, day,
// cash), the player moved by hand onto spots and stations, and the staff parts at hand.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "cash/counter.h"
#include "cash/player_object_holder_manager.h"
#include "core/level_bar_handling.h"
#include "core/score_manager.h"
#include "core/timer_and_health_manager.h"
#include "platform/core/scene.h"
#include "staff/cleaning.h"
#include "staff/cleaning_manager.h"
#include "staff/theif_manager.h"
#include "staff/trash_manager.h"
#include "support/test_game.h"

namespace vk::staff_test {

struct StaffBank : ::testing::Test {
    std::unique_ptr<TestGame> game;

    // Starts the bank at onboarding `step` on day `day` with `cash` in the vault and on the
    // cash total, after `save` has added its keys.
    void Start(int step, int day, int cash, const std::function<void(MemoryStore&)>& save = {}) {
        TestGame::Options options;
        options.scene = "";
        game = std::make_unique<TestGame>(options);
        MemoryStore& s = game->store();
        s.StoreInt("num", step);
        s.StoreInt("StartAmount", 1);
        s.StoreInt("FirstTime", 1);
        s.StoreInt("Ticket", step > 2 ? 1 : 0);
        s.StoreInt("Clean", step > 1 ? 1 : 0);
        s.StoreInt("DayCount", day);
        s.StoreFloat("TotalMoney", static_cast<float>(cash));
        s.StoreInt("VaultMoney", cash);
        if (save) save(s);
        game->Start();
        game->Wait(0.5);
    }

    Scene& scene() { return game->scene(); }
    GameObject& Object(std::string_view path) {
        GameObject* o = game->Object(path);
        if (!o) throw std::runtime_error("no object " + std::string(path));
        return *o;
    }
    CleaningManager& Cleaner() { return *scene().Instance<CleaningManager>(); }
    TheifManager& Thieves() { return *scene().Instance<TheifManager>(); }
    TrashManager& Trash() { return *scene().Instance<TrashManager>(); }
    float Cash() { return scene().Instance<ScoreManager>()->TotalCoins; }
    Counter& Desk(std::string_view path) { return *Object(path).GetComponent<Counter>(); }
    Counter& Vault() { return Desk("Vault"); }
    PlayerObjectHolderManager& Hands() {
        return *Object("Player").GetComponent<PlayerObjectHolderManager>();
    }
    float LevelPoints() { return scene().Instance<LevelBarHandling>()->currentPoints; }
    int Day() { return scene().Instance<TimerAndHealthManager>()->dayCount; }

    // Puts the player on `at` and lets the trigger volumes see it.
    void StandAt(const Vec3& at) {
        Object("Player").transform().SetPosition(at);
        game->Frames(3);
    }
    bool Shown(std::string_view path) {
        GameObject* o = game->Object(path);
        return o && o->activeInHierarchy();
    }
};

}  // namespace vk::staff_test
