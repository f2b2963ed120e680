// The bot's first two days from a fresh save: it follows every guided step with the player's own
// controls, the money rules held, and the report says when each step was reached.

#include <gtest/gtest.h>

#include <string>

#include "platform/base/json.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace vk {
namespace {

TEST(BotOnboarding, AFreshSaveReachesTheLastStepWithinTwoDays) {
    TempDir dir;
    const auto report = dir / "report.json";
    const ProgramRun run =
        RunSimProgram({"bot", "--days", "2", "--invariants", "--report", report.string()});
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    const Json doc = Json::parse(ReadTextFile(report));
    const Json& steps = doc.at("onboardingSteps");
    // Every step once, in order, each no earlier than the one before and within the two days.
    ASSERT_EQ(steps.size(), 22u) << run.out;
    double before = 0.0;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        EXPECT_EQ(steps[i].at("step"), static_cast<int>(i));
        const double at = steps[i].at("gameSeconds").get<double>();
        EXPECT_GE(at, before);
        before = at;
        EXPECT_LE(steps[i].at("day").get<int>(), 2);
        EXPECT_FALSE(steps[i].at("clock").get<std::string>().empty());
    }
    // The text summary lists the same steps.
    EXPECT_NE(run.out.find("onboarding: step 0 at 0.0 s (day 1 10:00 AM)"), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find(", step 21 at "), std::string::npos) << run.out;
}

}  // namespace
}  // namespace vk
