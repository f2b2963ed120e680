#pragma once

// The real bank with the invariant checker after every frame, over a memory store that a test
// fills first. Tests break a rule by hand and check the bank there and then, so no game code
// runs on the broken state.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>

#include "platform/base/analytics.h"
#include "platform/store/memory_store.h"
#include "platform/video/scripted_video_service.h"
#include "sim/invariants/invariant_checker.h"
#include "sim/lib/scenario_runner.h"
#include "sim/lib/sim_host.h"
#include "support/test_game.h"

namespace vk {

class WatchedBank {
  public:
    // A save past the onboarding with the ticket machine bought: the bank opens to customers.
    static constexpr std::initializer_list<std::pair<const char*, int>> kOpenBank = {
        {"num", 21}, {"StartAmount", 1}, {"Ticket", 1}, {"FirstTime", 1}};

    explicit WatchedBank(std::initializer_list<std::pair<const char*, int>> saved = kOpenBank)
        : host_(store_, analytics_, video_, GameScenes(TestContentRoot()), Options()),
          runner_(host_, video_, analytics_) {
        for (const auto& [key, value] : saved) store_.StoreInt(key, value);
        std::string error;
        EXPECT_TRUE(host_.Start("MainScene", error)) << error;
    }

    SimHost& host() { return host_; }
    Scene& scene() { return *host_.scene(); }
    MemoryStore& store() { return store_; }
    InvariantChecker& checker() { return checker_; }

    void Wait(double seconds) { host_.Wait(seconds); }
    ScenarioOutcome Run(const std::string& script) { return runner_.Run(script, "watched.vks"); }

    // Checks the bank as it is now; the broken rule's name, or "" when every rule held.
    std::string CheckNow() {
        checker_.Check(scene(), host_.framesStepped() + 1);
        return BrokenRule();
    }
    std::string BrokenRule() const {
        return checker_.violation() ? checker_.violation()->what.rule : std::string();
    }
    std::string Report() const {
        return checker_.violation() ? checker_.violation()->Text() : std::string("(none)");
    }

  private:
    SimHost::Options Options() {
        SimHost::Options o;
        o.seed = TestGame::kSeed;
        o.afterFrame = [this](Scene& s, std::int64_t frame) { return checker_.Check(s, frame); };
        return o;
    }

    MemoryStore store_;
    MemoryAnalytics analytics_;
    ScriptedVideoService video_;
    InvariantChecker checker_;
    SimHost host_;
    ScenarioRunner runner_;
};

}  // namespace vk
