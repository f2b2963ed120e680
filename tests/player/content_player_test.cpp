// The bank from content/ as the manager and the customers move through it: solid geometry,
// the baked navigation mesh, the player's capsule, the camera and its fixed views.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "cash/cash_tray_open_close.h"
#include "cash/player_object_holder_manager.h"
#include "core/game_manager.h"
#include "platform/core/scene.h"
#include "platform/nav/navigation_world.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/camera.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/physics_world.h"
#include "platform/ui/image.h"
#include "player/camera_position_changer.h"
#include "player/player_move.h"
#include "player/rpg_camera.h"
#include "support/test_game.h"

namespace vk {
namespace {

float Flat(const Vec3& a, const Vec3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

Vec3 At(TestGame& game, const std::string& path) {
    GameObject* o = game.Object(path);
    return o ? o->transform().position() : Vec3(NAN);
}

std::vector<GameObject*> Children(TestGame& game, const std::string& path) {
    std::vector<GameObject*> out;
    if (GameObject* o = game.Object(path))
        for (Transform* child : o->transform().children()) out.push_back(&child->gameObject());
    return out;
}

// Where customers are sent: every queue spot, the token machine and the way out.
std::vector<GameObject*> CustomerDestinations(TestGame& game) {
    std::vector<GameObject*> out;
    for (GameObject* row : Children(game, "QueueSpots"))
        for (Transform* spot : row->transform().children()) out.push_back(&spot->gameObject());
    out.push_back(game.Object("TokenPoint"));
    out.push_back(game.Object("Endpoint"));
    return out;
}

TEST(BankNavigation, CustomersReachEveryQueueSpotTheTokenMachineAndTheExit) {
    TestGame game;
    const NavigationWorld& nav = game.scene().System<NavigationWorld>();
    ASSERT_TRUE(nav.built()) << "the bank bakes its navigation mesh as it loads";
    const std::vector<GameObject*> spawns = Children(game, "SpawnPoints");
    ASSERT_FALSE(spawns.empty());
    const std::vector<GameObject*> destinations = CustomerDestinations(game);
    ASSERT_GE(destinations.size(), 6u * 3u + 2u);
    std::vector<Vec3> corners;
    for (GameObject* spawn : spawns) {
        for (GameObject* to : destinations) {
            ASSERT_NE(to, nullptr);
            const Vec3 a = spawn->transform().position();
            const Vec3 b = to->transform().position();
            SCOPED_TRACE(spawn->Path() + " to " + to->Path());
            ASSERT_TRUE(nav.FindPath(a, b, corners));
            // Both ends lie on the mesh itself, not merely near it: a spot inside a desk or a
            // wall would be snapped somewhere else and the customer would stand there instead.
            EXPECT_LT(Flat(corners.front(), a), 0.05f);
            EXPECT_LT(Flat(corners.back(), b), 0.05f);
        }
    }
}

// Solid things stand where nobody walks; the mesh keeps an agent's radius clear of them.
TEST(BankNavigation, DesksMachinesAndWallsAreCutOutOfTheWalkableFloor) {
    TestGame game;
    const NavigationWorld& nav = game.scene().System<NavigationWorld>();
    ASSERT_TRUE(nav.built());
    const char* const solids[] = {
        "DepositDesk",  "WithdrawDesk",    "LoanDesk",       "RecoveryDesk",
        "BillsDesk",    "InvestmentDesk",  "Vault",          "CashPickTable",
        "TokenMachine", "Atm_Machine",     "ReceptionTable", "CarLoanDesk",
        "Sofa",         "Scanner",         "StaffLockers",   "Partition4",
        "Partition7",   "VaultWallSouthA", "VaultCageB",     "Plant4"};
    for (const char* name : solids) {
        const Vec3 p = At(game, name);
        EXPECT_FALSE(nav.NearestPoint(Vec3(p.x, 0.0f, p.z), 0.3f).has_value())
            << name << " is walked through";
    }
}

TEST(BankGeometry, WallsAreSolidAndDoorsOnlyHaveTriggerVolumes) {
    TestGame game;
    int walls = 0;
    int doors = 0;
    for (const auto& o : game.scene().objects()) {
        const std::vector<Collider*> colliders = o->GetComponents<Collider>();
        if (o->tag == "Wall") {
            ++walls;
            // The follow camera is pulled in front of what its line cast hits.
            EXPECT_FALSE(colliders.empty()) << o->Path() << " has no collider";
            for (const Collider* c : colliders) EXPECT_FALSE(c->isTrigger()) << o->Path();
            EXPECT_TRUE(o->isStatic) << o->Path();
        }
        const bool door = o->name.size() == 10 &&
                          (o->name.starts_with("StoreDoor") || o->name.starts_with("VaultDoor"));
        if (door) {
            ++doors;
            // A door swings open and shut; as a solid it would trap whoever it swings into.
            ASSERT_FALSE(colliders.empty()) << o->Path() << " cannot be looked at";
            for (const Collider* c : colliders) EXPECT_TRUE(c->isTrigger()) << o->Path();
        }
    }
    EXPECT_GE(walls, 20);
    EXPECT_EQ(doors, 8);
}

TEST(BankGeometry, TheLookRayFindsEveryCashTrayFromAbove) {
    TestGame game;
    const PhysicsWorld& physics = game.scene().System<PhysicsWorld>();
    const char* const trays[] = {"DepositDesk/CashTray", "WithdrawDesk/CashTray",
                                 "LoanDesk/CashTray",    "RecoveryDesk/CashTray",
                                 "BillsDesk/CashTray",   "InvestmentDesk/CashTray",
                                 "Vault/CashTray",       "CashPickTable/CashTray"};
    for (const char* path : trays) {
        GameObject* tray = game.Object(path);
        ASSERT_NE(tray, nullptr);
        const Vec3 eye = tray->transform().position() + Vec3(0.0f, 1.5f, 0.0f);
        const auto hit = physics.Raycast(eye, Vec3(0.0f, -1.0f, 0.0f), 3.0f,
                                         1 << GameManager::kInteractableLayer);
        ASSERT_TRUE(hit.has_value()) << path;
        EXPECT_EQ(hit->object, tray) << path << " is hidden by " << hit->object->Path();
    }
}

CharacterController* PlayerCapsule(TestGame& game) {
    GameObject* player = game.Object("Player");
    return player ? player->GetComponent<CharacterController>() : nullptr;
}

TEST(BankPlayer, StandsOnTheStreetAtItsSpawnPointOnceGravityActs) {
    TestGame game;
    CharacterController* capsule = PlayerCapsule(game);
    ASSERT_NE(capsule, nullptr);
    ASSERT_NE(capsule->gameObject().GetComponent<PlayerMove>(), nullptr);
    game.Frames(10);
    const Vec3 feet = capsule->transform().position();
    const Vec3 spawn = At(game, "spawnPos");
    EXPECT_TRUE(capsule->isGrounded());
    EXPECT_LT(Flat(feet, spawn), 0.01f) << "standing still, the player stays where it was put";
    // Not sunk into the street, nor hanging above it (the street's top lies at -0.01).
    EXPECT_NEAR(feet.y, -0.01f, capsule->skinWidth + 0.01f);
    // A capsule the doorways let through: the employee and vault doors are 2 m wide.
    EXPECT_LE(capsule->radius(), 0.4f);
    EXPECT_GE(capsule->height(), 1.6f);
    EXPECT_LE(capsule->height(), 2.0f);
}

// Steers the capsule along the corners as a player holding the stick would, with gravity.
bool WalkAlong(CharacterController& capsule, const std::vector<Vec3>& corners) {
    constexpr float kStep = 4.0f / 60.0f;
    for (const Vec3& corner : corners) {
        for (int i = 0; i < 2000 && Flat(capsule.transform().position(), corner) > 0.05f; ++i) {
            const Vec3 here = capsule.transform().position();
            Vec3 way(corner.x - here.x, 0.0f, corner.z - here.z);
            const float left = glm::length(way);
            way *= std::min(kStep, left) / left;
            capsule.Move(way + Vec3(0.0f, -0.05f, 0.0f));
        }
    }
    return Flat(capsule.transform().position(), corners.back()) < 0.25f;
}

TEST(BankPlayer, WalksFromTheStreetToEveryDrawerItCarriesCashBetween) {
    const struct {
        const char* drawer;
        Vec3 offset;  // where the player stands, from the drawer's origin
    } stands[] = {
        {"DepositDesk", {0.85f, 0.0f, 1.0f}}, {"WithdrawDesk", {0.85f, 0.0f, 1.0f}},
        {"LoanDesk", {0.85f, 0.0f, 1.0f}},    {"RecoveryDesk", {0.85f, 0.0f, 1.0f}},
        {"BillsDesk", {0.85f, 0.0f, 1.0f}},   {"InvestmentDesk", {0.85f, 0.0f, 1.0f}},
        {"Vault", {0.0f, 0.0f, -1.3f}},       {"CashPickTable", {0.0f, 0.0f, -1.0f}},
        {"Atm_Machine", {0.0f, 0.0f, 1.0f}},  {"DepositDesk", {0.85f, 0.0f, -1.0f}},
    };
    TestGame game;
    CharacterController* capsule = PlayerCapsule(game);
    ASSERT_NE(capsule, nullptr);
    const Vec3 spawn = At(game, "spawnPos");
    for (const auto& stand : stands) {
        const Vec3 goal = At(game, stand.drawer) + stand.offset;
        SCOPED_TRACE(std::string(stand.drawer) + " from " + std::to_string(goal.x) + ", " +
                     std::to_string(goal.z));
        capsule->transform().SetPosition(spawn);
        std::vector<Vec3> corners;
        ASSERT_TRUE(game.scene().System<NavigationWorld>().FindPath(spawn, goal, corners));
        ASSERT_LT(Flat(corners.back(), goal), 0.05f) << "the standing place is walkable";
        EXPECT_TRUE(WalkAlong(*capsule, corners))
            << "stuck at " << capsule->transform().position().x << ", "
            << capsule->transform().position().z;
    }
}

TEST(BankPlayer, TheStickWalksItInThroughTheFrontDoorsAndSprintGoesFaster) {
    TestGame game;
    GameObject* player = game.Object("Player");
    ASSERT_NE(player, nullptr);
    auto* move = player->GetComponent<PlayerMove>();
    ASSERT_NE(move, nullptr);
    game.Frames(5);
    const Vec3 start = player->transform().position();
    // Straight ahead from the street lies the entrance: the doors must not stop the player.
    ASSERT_EQ(game.RunScenario("axis Vertical 1\nwait 3\n").exitCode, kScenarioPassed);
    const Vec3 walked = player->transform().position();
    EXPECT_NEAR(walked.z - start.z, 3.0f * move->speedTemp, 0.3f);
    EXPECT_NEAR(walked.x, start.x, 0.05f);
    EXPECT_GT(walked.z, -13.0f) << "inside the hall";
    ASSERT_EQ(game.RunScenario("button Sprint down\nwait 1\n").exitCode, kScenarioPassed);
    EXPECT_NEAR(player->transform().position().z - walked.z, move->RunSpeed, 0.3f);
    ASSERT_EQ(game.RunScenario("button Sprint up\naxis Vertical 0\nwait 0.5\n").exitCode,
              kScenarioPassed);
    EXPECT_TRUE(player->GetComponent<CharacterController>()->isGrounded());
}

TEST(BankCamera, FollowsThePlayerAsTheMainCamera) {
    TestGame game;
    Scene& scene = game.scene();
    Camera* main = Camera::main(scene);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(&main->gameObject(), game.Object("PlayerCam"));
    EXPECT_EQ(scene.Instance<GameManager>()->PlayerCam, &main->gameObject());
    RPGCamera* follow = main->gameObject().GetComponent<RPGCamera>();
    ASSERT_NE(follow, nullptr);
    ASSERT_EQ(follow->target, game.Object("Player"));
    EXPECT_LT(follow->yMinLimit, 0.0f);
    EXPECT_GT(follow->yMaxLimit, 30.0f);
    EXPECT_LE(follow->yMaxLimit, 89.0f);
    game.Frames(3);
    // Behind the player (who faces north into the bank), over its shoulder, at its distance.
    const Vec3 look = follow->target->transform().position() + Vec3(0, follow->targetHeight, 0);
    const Vec3 eye = main->transform().position();
    EXPECT_LT(eye.z, look.z - 2.0f);
    EXPECT_NEAR(glm::distance(eye, look), follow->distance * std::hypot(1.0f, follow->targetSide),
                0.05f);
}

TEST(BankCamera, AWallBehindThePlayerKeepsTheCameraInsideTheHall) {
    const struct {
        const char* wall;
        Vec3 stand;
        float heading;  // the way the camera looks; the wall lies behind the player, the other way
    } cases[] = {
        {"WallNorth", {-5.0f, 0.0f, 13.0f}, 180.0f},
        {"WallWest", {-18.0f, 0.0f, -8.0f}, 90.0f},
        {"WallSouthEast", {10.0f, 0.0f, -12.5f}, 0.0f},
        {"VaultWallWest", {12.5f, 0.0f, 12.0f}, 90.0f},
    };
    TestGame game;
    GameObject* player = game.Object("Player");
    ASSERT_NE(player, nullptr);
    auto* follow = game.Object("PlayerCam")->GetComponent<RPGCamera>();
    ASSERT_NE(follow, nullptr);
    game.Frames(2);  // past the start of play, which puts the player at its spawn point
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wall);
        player->transform().SetPosition(c.stand);
        follow->x = c.heading;
        game.Frames(1);
        const Vec3 eye = game.Object("PlayerCam")->transform().position();
        const Vec3 look = c.stand + Vec3(0.0f, follow->targetHeight, 0.0f);
        GameObject* wallObject = game.Object(c.wall);
        ASSERT_NE(wallObject, nullptr);
        const auto* box = wallObject->GetComponent<BoxCollider>();
        ASSERT_NE(box, nullptr);
        const Vec3 wall = wallObject->transform().position();
        // On the player's side of the wall (across its thin side), and pulled in from the full
        // distance.
        const bool alongZ = box->size().z < box->size().x;
        const float side =
            alongZ ? (eye.z - wall.z) * (look.z - wall.z) : (eye.x - wall.x) * (look.x - wall.x);
        EXPECT_GT(side, 0.0f) << "the camera looks through " << c.wall;
        EXPECT_LT(glm::distance(eye, look), follow->distance);
    }
}

// What each fixed view is there to show: the customer served at a desk, the reception table,
// the entrance scanner.
TEST(BankCamera, EachFixedViewSeesWhatItIsFor) {
    TestGame game;
    Scene& scene = game.scene();
    CameraPositionChanger* views = scene.Instance<CameraPositionChanger>();
    ASSERT_NE(views, nullptr);
    EXPECT_EQ(&views->gameObject(), game.Object("PlayerCam"));
    const struct {
        GameObject* CameraPositionChanger::*anchor;
        const char* name;
        const char* subject;
        float height;  // of the point looked at, above the subject's origin
    } cases[] = {
        {&CameraPositionChanger::BillingPostion, "BillingPostion", "DepositDesk/ServingZone", 1.5f},
        {&CameraPositionChanger::WithdrawCamPosition, "WithdrawCamPosition",
         "WithdrawDesk/ServingZone", 1.5f},
        {&CameraPositionChanger::LoanPostion, "LoanPostion", "LoanDesk/ServingZone", 1.5f},
        {&CameraPositionChanger::LoanRecPostion, "LoanRecPostion", "RecoveryDesk/ServingZone",
         1.5f},
        {&CameraPositionChanger::BillCamPosition, "BillCamPosition", "BillsDesk/ServingZone", 1.5f},
        {&CameraPositionChanger::InvesementCamPosition, "InvesementCamPosition",
         "InvestmentDesk/ServingZone", 1.5f},
        {&CameraPositionChanger::CarLoanPostion, "CarLoanPostion", "CarLoanDesk/ServingZone", 1.5f},
        {&CameraPositionChanger::RecCamPosition, "RecCamPosition", "ReceptionTable", 1.1f},
        {&CameraPositionChanger::EmpCamPosition, "EmpCamPosition", "Scanner/ScannerScreen", 0.0f},
        {&CameraPositionChanger::DayEndCamPosition, "DayEndCamPosition", "Carpet", 0.0f},
        {&CameraPositionChanger::ThiefPosition, "ThiefPosition", "Vault", 1.0f},
    };
    const PhysicsWorld& physics = scene.System<PhysicsWorld>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* anchor = views->*c.anchor;
        ASSERT_NE(anchor, nullptr);
        EXPECT_EQ(anchor->name, c.name);
        const Vec3 eye = anchor->transform().position();
        EXPECT_TRUE(physics.OverlapSphere(eye, 0.1f, kAllLayers, QueryTriggers::Ignore).empty())
            << "the view stands inside something solid";
        if (std::string(c.name) == "ThiefPosition") continue;  // a point looked at, not a view
        const Vec3 subject = At(game, c.subject) + Vec3(0.0f, c.height, 0.0f);
        const Vec3 toSubject = glm::normalize(subject - eye);
        const float off = glm::degrees(
            std::acos(std::clamp(glm::dot(anchor->transform().forward(), toSubject), -1.0f, 1.0f)));
        EXPECT_LT(off, 25.0f) << c.subject << " is out of the picture";
        const auto blocked = physics.Linecast(eye, subject, kAllLayers, QueryTriggers::Ignore);
        // Only the subject itself (or the object it belongs to) may stand in the way.
        GameObject* seen = game.Object(c.subject);
        if (blocked && seen) {
            const Transform& hit = blocked->object->transform();
            EXPECT_TRUE(&hit == &seen->transform() || seen->transform().IsChildOf(hit))
                << "the view of " << c.subject << " is blocked by " << blocked->object->Path();
        }
    }
}

TestGame::Options NotStarted() {
    TestGame::Options o;
    o.scene = "";
    return o;
}

TEST(BankPlayer, CarriedTrayHoldsOneBundlePerFiveHundredUpToTheCarryingLimit) {
    TestGame game;
    GameObject* player = game.Object("Player");
    ASSERT_NE(player, nullptr);
    auto* holder = player->GetComponent<PlayerObjectHolderManager>();
    ASSERT_NE(holder, nullptr);
    ASSERT_NE(holder->Cashtray, nullptr);
    auto* tray = holder->Cashtray->GetComponent<CashTray_openClose>();
    ASSERT_NE(tray, nullptr);
    ASSERT_NE(tray->CashObject, nullptr);
    EXPECT_TRUE(tray->CashObject->transform().IsChildOf(holder->Cashtray->transform()));
    EXPECT_EQ(static_cast<int>(holder->CashBundles.size()),
              holder->MoneyLimit / PlayerObjectHolderManager::kBundle);
    std::set<GameObject*> distinct(holder->CashBundles.begin(), holder->CashBundles.end());
    EXPECT_EQ(distinct.size(), holder->CashBundles.size());
    for (GameObject* b : holder->CashBundles) {
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(b->transform().IsChildOf(holder->Cashtray->transform())) << b->Path();
        // Nothing carried is solid: a ray cast past the player must not stop on it.
        EXPECT_TRUE(b->GetComponents<Collider>().empty()) << b->Path();
    }
    // The tray must not pass for a desk's drawer.
    EXPECT_NE(holder->Cashtray->name, "CashTray");
}

TEST(BankPlayer, ACarriedAmountShowsAsManyBundlesOnTheOpenTray) {
    for (int carried : {0, 500, 1500, 11500, 12000}) {
        SCOPED_TRACE(carried);
        TestGame game(NotStarted());
        game.store().StoreInt("CashInHand", carried);
        game.Start();
        game.Wait(1.0);
        auto* holder = game.Object("Player")->GetComponent<PlayerObjectHolderManager>();
        ASSERT_NE(holder, nullptr);
        int shown = 0;
        for (GameObject* b : holder->CashBundles) shown += b->activeInHierarchy() ? 1 : 0;
        EXPECT_EQ(shown, carried / 500);
        auto* tray = holder->Cashtray->GetComponent<CashTray_openClose>();
        EXPECT_EQ(tray->IsOpen(), carried >= 500);
        // Open, the tray is carried at the right hand, on the side the follow camera looks past,
        // clear of the capsule.
        const Vec3 local = holder->Cashtray->transform().position() -
                           game.Object("Player")->transform().position();
        if (carried >= 500) {
            EXPECT_GT(local.x, 0.45f);
            EXPECT_GT(local.z, -0.1f);
            EXPECT_NEAR(local.y, 1.1f, 0.1f);
        }
    }
}

TEST(BankPlayer, TheJoystickHintShowsUntilThePlayerFirstWalks) {
    for (int onboarded : {0, 1}) {
        SCOPED_TRACE(onboarded);
        TestGame game(NotStarted());
        game.store().StoreInt("Joystick_onboard", onboarded);
        game.Start();
        game.Frames(2);
        auto* move = game.Object("Player")->GetComponent<PlayerMove>();
        ASSERT_NE(move, nullptr);
        ASSERT_NE(move->Hand, nullptr);
        EXPECT_TRUE(
            move->Hand->gameObject().transform().IsChildOf(game.Object("Joystick")->transform()))
            << "the hint lies over the joystick";
        // Shown with the joystick, which a first start keeps back until the swipe hint is done.
        EXPECT_EQ(move->Hand->gameObject().activeSelf(), onboarded == 0);
        EXPECT_GT(move->RunSpeed, move->Walkspeed);
    }
}

}  // namespace
}  // namespace vk
