// The bot past the onboarding: it sends carried cash to the vault by the delivery video as well
// as on foot, and the bank's money rules hold throughout.

#include <gtest/gtest.h>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace vk {
namespace {

TEST(BotDelivery, PastTheOnboardingTheBotAlsoDeliversByVideoWithTheMoneyRulesHeld) {
    TempDir dir;
    const std::string save = (dir / "save.sqlite3").string();
    const std::vector<std::vector<std::string>> keys = {
        {"StartAmount", "int", "1"},     {"num", "int", "21"},          {"Ticket", "int", "1"},
        {"TotalMoney", "float", "5000"}, {"VaultMoney", "int", "5000"},
    };
    for (const auto& k : keys) {
        ASSERT_EQ(RunSimProgram({"save", "set", save, k[0], k[1], k[2]}).exitCode, 0) << k[0];
    }
    const ProgramRun run = RunSimProgram({"bot", "--save", save, "--days", "1", "--invariants"});
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("note: carried cash went to the vault by the delivery video"),
              std::string::npos)
        << run.out;
}

}  // namespace
}  // namespace vk
