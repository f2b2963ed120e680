#pragma once

// The real bank (MainScene from content/) for the desk terminal tests: every desk bought, the
// onboarding over, and customers made in code and put straight into a desk's queue, standing
// at its serving spot with their tap handler on, as the serving zone leaves them.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cash/departments.h"
#include "support/test_game.h"

namespace vk {
class Button;
class Counter;
class CustomerAI;
class CustomerManager;
class DeskData;
class GameManager;
class PcManager;
class Scene;
}  // namespace vk

namespace vk::terminal_test {

struct BankSetup {
    // "FirstAmount": the first deposit is behind the player, so the keypad is not guided.
    bool firstDepositDone = true;
};

// What a customer made in code brings: one list serves before and after the four first desks
// are bought, so the drawn amount does not depend on which desks are open.
struct CustomerSpec {
    std::vector<std::string> names = {"Ada Lovelace"};
    std::vector<std::string> accounts = {"1001"};
    std::vector<std::string> amounts = {"500"};
};

std::string DepartmentName(Countertype d);

class TerminalBank : public ::testing::Test {
  protected:
    void Load(BankSetup setup = {});

    TestGame& game() { return *game_; }
    Scene& scene();
    GameManager& gm();
    PcManager& pc();
    CustomerManager& manager();
    Counter& Desk(Countertype department);
    Counter& Vault();
    DeskData& Data(Countertype department);

    // A customer at the back of the department's queue, facing its desk, tap handler on.
    CustomerAI& Queue(Countertype department, const CustomerSpec& spec = {});
    // The player sits at a desk (what the seat's interaction sets).
    void Seat() const;
    // Taps the customer through its tap handler, as a touch on it does.
    void Tap(CustomerAI& customer);
    // Presses the terminal's keys for each digit.
    void Type(const std::string& digits);

    // The next-customer and drawer buttons of a department.
    Button& Next(Countertype department);
    Button* DrawerButton(Countertype department);
    static bool Shown(const Button* button);

    int Saved(const std::string& key);
    float Cash();
    float LevelPoints();
    int QueueLength(Countertype department);

  private:
    std::unique_ptr<TestGame> game_;
    int made_ = 0;
};

}  // namespace vk::terminal_test
