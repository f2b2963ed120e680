// The doors, the scanner and the sign as the bank's content sets them up.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/game_manager.h"
#include "core/store_purchase.h"
#include "customers/customer_manager.h"
#include "customers/door.h"
#include "customers/door_scanner.h"
#include "customers/open_close_sign_animation.h"
#include "platform/core/scene.h"
#include "platform/nav/navigation_world.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/character_controller.h"
#include "platform/ui/image.h"
#include "support/test_game.h"

namespace vk {
namespace {

// Each test starts its own game and acts on it much as play would, by moving the player, pressing
// the scan pad or opening a door for an opener at a given position. Door motion and trigger
// volumes advance only with frames, so a test lets frames run between an action and the pose it
// checks. Objects are looked up by name or path in the content.
constexpr const char* kScanPad = "DoorScanner/Window/ScanButton";

// Throws on a missing object or component, so the test fails with the door's name and callers can
// use the reference without a check.
Door& DoorOf(TestGame& game, const std::string& name) {
    GameObject* o = game.Object(name);
    if (!o || !o->GetComponent<Door>()) throw std::runtime_error(name + " has no Door");
    return *o->GetComponent<Door>();
}

// Height is left out, so the small y offsets used when placing things do not count as distance.
float Flat(Vec3 a, Vec3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// Returns at once for a door at rest, and gives up after 600 frames so that a door that never
// finishes fails the check that follows instead of hanging the test.
void Settle(TestGame& game, Door& d) {
    for (int i = 0; i < 600 && d.IsAnimating(); ++i) game.Frames(1);
}

// Puts the player somewhere and lets the trigger volumes notice. Before the first frame the
// start of play would move the player back to its spawn point.
void PlacePlayer(TestGame& game, Vec3 at) {
    game.Frames(1);
    game.Object("Player")->transform().SetPosition(at);
    game.Frames(2);
}

TEST(BankDoors, NoDoorBlocksTheWayOrTheNavigationMesh) {
    TestGame game;
    Scene& scene = game.scene();
    const NavigationWorld& nav = scene.System<NavigationWorld>();
    ASSERT_TRUE(nav.built());
    const std::vector<Door*> doors = scene.FindObjectsOfType<Door>(true);
    EXPECT_EQ(doors.size(), 8u);
    for (Door* d : doors) {
        GameObject& o = d->gameObject();
        SCOPED_TRACE(o.Path());
        EXPECT_FALSE(o.isStatic) << "static colliders are baked into the navigation mesh";
        auto* box = o.GetComponent<BoxCollider>();
        ASSERT_NE(box, nullptr) << "the look ray needs something to hit";
        // As a trigger the box can be hit by a ray without stopping a body that walks through it.
        EXPECT_TRUE(box->isTrigger());
        // Where the closed panel stands is floor the customers walk on.
        const Vec3 panel = o.transform().TransformPoint(box->center());
        // The mesh must have a point within 0.2 of the panel's place at floor height; a door baked
        // into the mesh would leave a gap there.
        EXPECT_TRUE(nav.NearestPoint(Vec3(panel.x, 0.0f, panel.z), 0.2f).has_value());
    }

    // From the street into the vault: through the front doors, the vault doors and the cage.
    std::vector<Vec3> corners;
    const Vec3 street(0.0f, 0.0f, -20.0f);
    const Vec3 vault(15.5f, 0.0f, 12.0f);
    ASSERT_TRUE(nav.FindPath(street, vault, corners));
    // The last corner must be the vault point itself, so a path that ends short at a door does not
    // count.
    EXPECT_LT(Flat(corners.back(), vault), 0.05f);

    // The manager walks straight through the closed vault door and cage door.
    auto* capsule = game.Object("Player")->GetComponent<CharacterController>();
    ASSERT_NE(capsule, nullptr);
    capsule->transform().SetPosition(Vec3(15.1f, 0.05f, 7.5f));
    // Ninety steps of 4/60 cover 6 units, from z 7.5 to 13.5 when nothing is in the way, which
    // leaves 1.5 to spare over the check below. The small downward part keeps the capsule on the
    // floor.
    for (int i = 0; i < 90; ++i) capsule->Move(Vec3(0.0f, -0.02f, 4.0f / 60.0f));
    EXPECT_GT(capsule->transform().position().z, 12.0f);
}

TEST(BankDoors, SwingingDoorsOpenAwayFromWhoeverOpensThem) {
    TestGame game;
    game.Wait(7.0);  // the start's front-door opening has run and closed again
    const struct {
        const char* door;
        Vec3 opener;
        Vec3 away;  // where the panel should point
    } cases[] = {
        {"StoreDoor1", {0, 0, -18}, {0, 0, 1}},   {"StoreDoor2", {0, 0, -18}, {0, 0, 1}},
        {"StoreDoor1", {0, 0, -12}, {0, 0, -1}},  {"StoreDoor2", {0, 0, -12}, {0, 0, -1}},
        {"VaultDoor1", {15.5f, 0, 4}, {0, 0, 1}}, {"VaultDoor2", {15.5f, 0, 4}, {0, 0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.door) + " from z " + std::to_string(c.opener.z));
        Door& d = DoorOf(game, c.door);
        ASSERT_TRUE(d.IsRotatingDoor);
        // The front doors appear twice, once from each side, so each case first brings its door
        // back to the closed pose; otherwise the second opening would start from where the first
        // one ended.
        d.Close();
        Settle(game, d);
        d.Open(c.opener);
        Settle(game, d);
        // A dot product above 0.95 allows about 18 degrees of error, room for a swing that stops a
        // little short of its full angle.
        EXPECT_GT(glm::dot(d.transform().forward(), c.away), 0.95f);
    }
}

TEST(BankDoors, InFrontOfTheVaultItsDoorsSwingOutTowardThePlayer) {
    TestGame game;
    Door& d = DoorOf(game, "VaultDoor1");
    const Vec3 front(15.5f, 0.05f, 7.4f);
    PlacePlayer(game, front);
    // The player's place alone sets the sign of the swing, before anything opens the door. For an
    // opener at z 4 this door swings toward +z; with the player at z 7.4 it must come to -z.
    EXPECT_EQ(d.RotationAmount, 90.0f);
    d.Open(front);
    Settle(game, d);
    EXPECT_GT(glm::dot(d.transform().forward(), Vec3(0, 0, -1)), 0.95f);

    // Nearly the same z but well to the side, so the sign has to come back once the player has
    // left the area before the doors.
    PlacePlayer(game, Vec3(5.0f, 0.05f, 7.0f));
    EXPECT_EQ(d.RotationAmount, -90.0f);
}

TEST(BankDoors, TheCageDoorsSlideOpenWhileThePlayerIsInTheVaultDoorway) {
    TestGame game;
    Door& left = DoorOf(game, "VaultDoor3");
    Door& right = DoorOf(game, "VaultDoor4");
    // Both closed positions are taken before any frame runs, since the checks below measure the
    // slide against them.
    const Vec3 leftStart = left.transform().position();
    const Vec3 rightStart = right.transform().position();

    // Nothing calls Open here: standing in the doorway must be enough.
    PlacePlayer(game, Vec3(15.5f, 0.05f, 10.3f));
    EXPECT_TRUE(left.IsOpen);
    EXPECT_TRUE(right.IsOpen);
    game.Wait(1.0);
    EXPECT_LT(left.transform().position().x, leftStart.x - 0.6f);
    EXPECT_GT(right.transform().position().x, rightStart.x + 0.6f);
    // Seven seconds in all, the time in which the front doors open and close again at the start.
    game.Wait(6.0);
    EXPECT_TRUE(left.IsOpen) << "a sliding door stays open while the player is there";

    // This is beyond the doorway, inside the vault, so leaving on the far side must close the
    // doors too. IsOpen changes first and the panels follow, hence the further second before their
    // positions are compared.
    PlacePlayer(game, Vec3(15.5f, 0.05f, 13.0f));
    EXPECT_FALSE(left.IsOpen);
    EXPECT_FALSE(right.IsOpen);
    game.Wait(1.0);
    EXPECT_LT(Flat(left.transform().position(), leftStart), 0.1f);
    EXPECT_LT(Flat(right.transform().position(), rightStart), 0.1f);
}

TEST(BankDoors, TheScanPadFillsWhileHeldAndOpensTheStaffDoors) {
    TestGame game;
    game.Wait(1.0);
    auto* gm = game.scene().Instance<GameManager>();
    ASSERT_NE(gm, nullptr);
    GameObject* panel = gm->DoorScanner;
    ASSERT_NE(panel, nullptr);
    auto* scanner = game.scene().Instance<DoorScanner>();
    ASSERT_NE(scanner, nullptr) << "the scan state exists before the panel is first shown";
    panel->SetActive(true);
    EXPECT_EQ(game.Text("DoorScanner/Window/ScanText"), "SCAN ID");

    EXPECT_TRUE(game.Down(kScanPad));
    EXPECT_EQ(game.Text("DoorScanner/Window/ScanText"), "MATCHING...");
    game.Wait(1.5);
    EXPECT_TRUE(game.Up(kScanPad));
    EXPECT_EQ(game.Text("DoorScanner/Window/ScanText"), "MATCH NOT FOUND");
    // A full scan takes 3 s, so 1.5 s fills half. The bar is read before another frame can drain
    // it.
    EXPECT_NEAR(scanner->fillImage->fillAmount(), 0.5f, 0.02f);

    EXPECT_TRUE(game.Down(kScanPad));
    // Half is still to fill, which takes 1.5 s; the rest is margin for the completed scan to take
    // effect.
    game.Wait(2.6);
    EXPECT_TRUE(scanner->Scan);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(game.store().LoadInt("DepositPC", 0), 1);
    game.Wait(1.0);
    for (const char* name : {"StoreDoor3", "StoreDoor4"}) {
        Door& d = DoorOf(game, name);
        EXPECT_TRUE(d.IsOpen) << name;
        EXPECT_GT(Flat(d.transform().position(), d.StartPosition), 0.6f) << name;
    }
    game.Wait(6.0);
    EXPECT_TRUE(DoorOf(game, "StoreDoor3").IsOpen) << "the staff area stays open for the run";
}

TEST(BankDoors, TheSignTurnsOpenWhenTheBankOpensAtStart) {
    TestGame::Options options;
    options.scene = "";
    TestGame game(options);
    // This entry has to be in the store before Start, because the opening is decided as play
    // begins.
    game.store().StoreInt("Ticket", 1);
    game.Start();
    game.Wait(2.0);
    auto* sign = game.scene().Instance<OpenCloseSignAnimation>();
    ASSERT_NE(sign, nullptr);
    EXPECT_TRUE(sign->BanKOpen);
    auto* spawner = game.scene().Instance<CustomerManager>();
    ASSERT_NE(spawner, nullptr);
    EXPECT_TRUE(spawner->allowCustomers);
    ASSERT_NE(sign->m_OpenSign, nullptr);
    // Open is half a turn about y and closed is no rotation at all, so the two poses cannot be
    // confused within this tolerance.
    EXPECT_LT(
        AngleBetween(sign->m_OpenSign->transform().localRotation(), EulerToQuat(Vec3(0, 180, 0))),
        0.1f);

    // Customers are stopped at once, while the sign needs time to turn, so its pose is checked a
    // second later.
    sign->Close();
    EXPECT_FALSE(spawner->allowCustomers);
    game.Wait(1.0);
    EXPECT_LT(AngleBetween(sign->m_OpenSign->transform().localRotation(), QuatIdentity()), 0.1f);
}

}  // namespace
}  // namespace vk
