// The state hash follows what the player sees and keeps, and nothing of how it is built.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "cash/counter.h"
#include "customers/customer_ai.h"
#include "platform/store/memory_store.h"
#include "platform/ui/text.h"
#include "player/player_move.h"
#include "sim/hash/state_hash.h"
#include "support/bare_scene.h"

namespace vk {

// Bookkeeping a player never sees.
class DigestTestNote : public Component {
    VK_COMPONENT(DigestTestNote)
  public:
    // One test sets this to 3 on one note and leaves it 0 on another, and the hash must stay the
    // same in spite of both.
    int entries = 0;
    static void Reflect(TypeBuilder<DigestTestNote>& t) {
        t.field("entries", &DigestTestNote::entries);
    }
};

namespace {

// A hall with a label, a player, a customer and a drawer, and a store of two keys.
struct Bank {
    // The raw pointers below point into this scene. The constructor's steps set them, so they hold
    // only while this scene lives.
    test::BareScene bare;
    MemoryStore store;
    Text* label = nullptr;
    GameObject* player = nullptr;
    CustomerAI* customer = nullptr;
    Counter* drawer = nullptr;

    // `reversed` makes the same things in the opposite order, so every object id differs.
    explicit Bank(bool reversed = false) {
        // Each step makes one root object with all that belongs to it and reads nothing another
        // step made, so the steps can run in either order. "Cash" shares a step with "HUD" because
        // it needs its parent's transform.
        std::function<void()> steps[] = {
            [this] {
                GameObject& hud = bare.scene.CreateObject("HUD");
                GameObject& o = bare.scene.CreateObject("Cash", &hud.transform());
                label = &o.AddComponent<Text>();
                label->text = "Money: 150";
            },
            [this] {
                player = &bare.scene.CreateObject("Player");
                player->AddComponent<PlayerMove>();
                player->transform().SetLocalPosition(Vec3(1.0f, 0.0f, -2.5f));
            },
            [this] {
                GameObject& o = bare.scene.CreateObject("Customer_Clerk");
                customer = &o.AddComponent<CustomerAI>();
                customer->currentState = CustomerState::Query;
                o.transform().SetLocalPosition(Vec3(-3.25f, 0.0f, 4.0f));
            },
            [this] {
                GameObject& o = bare.scene.CreateObject("DepositDesk");
                drawer = &o.AddComponent<Counter>();
                drawer->Money = 40;
            },
        };
        // Forward, the drawer's object is the fifth one created; reversed, it is the first. The 3
        // is the index of the last of four steps and has to follow the array when a step is added.
        if (reversed) {
            for (int i = 3; i >= 0; --i) steps[i]();
        } else {
            for (auto& step : steps) step();
        }
        // The saved keys are written after the steps and in one fixed order, so two banks differ
        // only in how their scenes were made.
        store.StoreInt("VaultMoney", 150);
        store.StoreString("Name", "Vault");
    }

    // A new digest is made for each call, so a test can hash the same bank before and after a
    // change and nothing carries over.
    std::string Hash() {
        StateDigest d;
        d.AddScene(bare.scene);
        d.AddSaved(store);
        return d.HashText();
    }
};

struct Change {
    const char* what;
    std::function<void(Bank&)> apply;
};

// Each row makes one small change that must be enough to alter the hash. The kind row stores the
// same 150 as a float, so the kind has to count and not just the number. The new key holds 0, so a
// key has to count even when its value is zero.
const Change kChanges[] = {
    {"a saved number", [](Bank& b) { b.store.StoreInt("VaultMoney", 151); }},
    {"a saved key's kind", [](Bank& b) { b.store.StoreFloat("VaultMoney", 150.0f); }},
    {"a new saved key", [](Bank& b) { b.store.StoreInt("DayCount", 0); }},
    {"a removed saved key", [](Bank& b) { b.store.DeleteKey("Name"); }},
    {"a widget's text", [](Bank& b) { b.label->text = "Money: 151"; }},
    {"a widget hidden", [](Bank& b) { b.label->gameObject().SetActive(false); }},
    {"a widget disabled", [](Bank& b) { b.label->SetEnabled(false); }},
    {"a character 1 mm along x",
     [](Bank& b) {
         {
             // Moves x from 1.0 to 1.001. Together with the 0.0004 step further down, which must
             // not count, this pins the precision of positions from both sides.
             Vec3 p = b.player->transform().localPosition();
             p.x += 0.001f;
             b.player->transform().SetLocalPosition(p);
         }
     }},
    {"a character 1 mm down",
     [](Bank& b) {
         {
             // The player's y starts at 0, so this ends at -0.001, which must not be rounded back
             // to 0.
             Vec3 p = b.player->transform().localPosition();
             p.y -= 0.001f;
             b.player->transform().SetLocalPosition(p);
         }
     }},
    {"a customer's state", [](Bank& b) { b.customer->currentState = CustomerState::Billing; }},
    {"a drawer's money", [](Bank& b) { b.drawer->Money = 41; }},
    {"a renamed object", [](Bank& b) { b.drawer->gameObject().name = "WithdrawDesk"; }},
};

class StateHashChange : public ::testing::TestWithParam<Change> {};

TEST_P(StateHashChange, GivesAnotherHash) {
    Bank bank;
    const std::string before = bank.Hash();
    GetParam().apply(bank);
    EXPECT_NE(bank.Hash(), before) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(Seen, StateHashChange, ::testing::ValuesIn(kChanges),
                         [](const ::testing::TestParamInfo<Change>& p) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so the index is used and not the row's text: the first row
                             // becomes "change0". A row inserted in the middle renumbers those
                             // after it.
                             return "change" + std::to_string(p.index);
                         });

TEST(StateHash, IsTheSameForTheSameBankMadeInAnotherOrder) {
    Bank made;
    Bank reversed(true);
    // Without different ids the equal hashes below would prove nothing about ids being left out.
    ASSERT_NE(made.drawer->gameObject().id(), reversed.drawer->gameObject().id());
    EXPECT_EQ(made.Hash(), reversed.Hash());
}

TEST(StateHash, LeavesOutWhatThePlayerCannotSee) {
    Bank bank;
    const std::string before = bank.Hash();
    // Less than half a millimetre, a component without state to show, an object of its own.
    {
        // x goes from 1.0 to 1.0004, which is still 1.000 to the nearest millimetre.
        Vec3 p = bank.player->transform().localPosition();
        p.x += 0.0004f;
        bank.player->transform().SetLocalPosition(p);
    }
    // The first note sits on a new object that has nothing else to show, the second on the
    // drawer's object, which does count towards the hash. Neither may add anything.
    bank.bare.scene.CreateObject("Bookkeeping").AddComponent<DigestTestNote>().entries = 3;
    bank.drawer->gameObject().AddComponent<DigestTestNote>();
    EXPECT_EQ(bank.Hash(), before);
}

TEST(StateHash, WritesEachTextOnOneLine) {
    Bank bank;
    bank.label->text = "Hire one\nat the reception";
    StateDigest d;
    d.AddScene(bank.bare.scene);
    bool found = false;
    for (const std::string& line : d.Lines()) {
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
        // The line break has to appear as a backslash followed by the letter n, which is why the
        // literal doubles the backslash.
        if (line == "ui HUD/Cash Text shown Hire one\\nat the reception") found = true;
    }
    EXPECT_TRUE(found);
}

}  // namespace
}  // namespace vk
