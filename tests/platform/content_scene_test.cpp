/*
 * Loads whole scene files into a Scene and checks the objects, fields, references, button bindings
 * and templates that result. Small component kinds declared here give the files something to fill
 * in; they describe their fields through Reflect, and several log their Awake calls in the shared
 * list gAwoken. Most tests load bank.json with the files it includes, then look objects up by path
 * and compare pointers. The later ones build copies from templates after the load, and the last
 * checks what a failed load leaves behind.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/log.h"
#include "platform/content/content_error.h"
#include "platform/content/scene_loader.h"
#include "platform/core/clock.h"
#include "platform/core/reflect.h"
#include "platform/core/scene.h"
#include "support/temp_dir.h"

namespace vk {
namespace {

// ---- Component kinds the fixture files use ----------------------------------------------------

enum class Counter { Deposit, Withdraw, Exchange };

std::vector<std::string> gAwoken;  // "Path:Kind" in the order Awake ran

// Desk points at an object whose own component points back here through Safe. Neither end can be
// filled in while the objects are being made one by one, so the pair tests references in both
// directions.
class LoaderVault : public Component {
    VK_COMPONENT(LoaderVault)
  public:
    int Gold = 0;
    GameObject* Desk = nullptr;
    static void Reflect(TypeBuilder<LoaderVault>& t) {
        t.field("Gold", &LoaderVault::Gold).field("Desk", &LoaderVault::Desk);
    }
    void Awake() override { gAwoken.push_back(gameObject().Path() + ":LoaderVault"); }
};

// Carries the field kinds the loader must fill: plain values, an enum, a vector, pointers to
// objects, components and templates, and lists.
class LoaderDesk : public Component {
    VK_COMPONENT(LoaderDesk)
  public:
    bool Open = false;
    int Limit = 0;
    float Rate = 0.0f;
    std::string Label;
    Counter Kind = Counter::Deposit;
    Vec3 Offset{0.0f};
    GameObject* Door = nullptr;
    LoaderVault* Safe = nullptr;
    const ObjectTemplate* Prefab = nullptr;
    std::vector<GameObject*> Spots;
    std::vector<LoaderVault*> Vaults;
    std::vector<Counter> Kinds;
    std::vector<int> Amounts;
    // These two are left out of Reflect, so a file cannot set them. Awake copies Limit and Safe
    // here, which shows whether the fields were filled before waking; -1 and null remain if Awake
    // never ran.
    int limitAtAwake = -1;
    LoaderVault* safeAtAwake = nullptr;

    static void Reflect(TypeBuilder<LoaderDesk>& t) {
        // The numbers repeat the values of the Counter enumerators, so a change to the enum must
        // be made here as well.
        RegisterEnum<Counter>("Counter", {{"Deposit", 0}, {"Withdraw", 1}, {"Exchange", 2}});
        t.field("Open", &LoaderDesk::Open)
            .field("Limit", &LoaderDesk::Limit)
            .field("Rate", &LoaderDesk::Rate)
            .field("Label", &LoaderDesk::Label)
            .field("Kind", &LoaderDesk::Kind)
            .field("Offset", &LoaderDesk::Offset)
            .field("Door", &LoaderDesk::Door)
            .field("Safe", &LoaderDesk::Safe)
            .field("Prefab", &LoaderDesk::Prefab)
            .field("Spots", &LoaderDesk::Spots)
            .field("Vaults", &LoaderDesk::Vaults)
            .field("Kinds", &LoaderDesk::Kinds)
            .field("Amounts", &LoaderDesk::Amounts)
            .readonly("Count",
                      [](const LoaderDesk& d) { return static_cast<int>(d.Spots.size()); });
    }
    void Awake() override {
        gAwoken.push_back(gameObject().Path() + ":LoaderDesk");
        limitAtAwake = Limit;
        safeAtAwake = Safe;
    }
};

// The target of the button's bindings, with one operation that takes no argument and one that
// takes an int.
class LoaderManager : public Component {
    VK_COMPONENT(LoaderManager)
  public:
    bool Paused = false;
    int Total = 0;
    static void Reflect(TypeBuilder<LoaderManager>& t) {
        t.field("Paused", &LoaderManager::Paused)
            .field("Total", &LoaderManager::Total)
            .op("Pause", &LoaderManager::Pause)
            .op("AddMoney", &LoaderManager::AddMoney);
    }
    void Pause() { Paused = true; }
    void AddMoney(int amount) { Total += amount; }
    void Awake() override { gAwoken.push_back(gameObject().Path() + ":LoaderManager"); }
};

class LoaderButton : public Component {
    VK_COMPONENT(LoaderButton)
  public:
    std::vector<Binding> onClick;
    // Accepts bindings for "onClick" and answers false for another event name without storing
    // anything. Bindings are appended, so Press runs them in the order they were bound.
    bool Bind(const std::string& event, Binding binding) override {
        if (event != "onClick") return false;
        onClick.push_back(std::move(binding));
        return true;
    }
    // What the UI does when the player presses it.
    int Press() {
        // Counts the bindings for which InvokeBinding returned true; one that returns false does
        // not stop those after it.
        int ran = 0;
        for (const Binding& b : onClick) ran += InvokeBinding(b, log()) ? 1 : 0;
        return ran;
    }
};

// Covers what a template can refer to: an object inside itself, a component deeper down, its own
// root, another template, and an object of the scene outside it.
class LoaderHolder : public Component {
    VK_COMPONENT(LoaderHolder)
  public:
    GameObject* Hand = nullptr;
    LoaderVault* Wallet = nullptr;
    GameObject* Self = nullptr;
    const ObjectTemplate* Cash = nullptr;
    GameObject* Desk = nullptr;
    GameObject* handAtAwake = nullptr;
    static void Reflect(TypeBuilder<LoaderHolder>& t) {
        t.field("Hand", &LoaderHolder::Hand)
            .field("Wallet", &LoaderHolder::Wallet)
            .field("Self", &LoaderHolder::Self)
            .field("Cash", &LoaderHolder::Cash)
            .field("Desk", &LoaderHolder::Desk);
    }
    // Keeps the value seen on waking, to show that references inside a copy are already set by
    // then.
    void Awake() override { handAtAwake = Hand; }
};

// Files name component kinds by text, such as "LoaderManager", so the types are set up here before
// a load. The fixture calls this for each test, so the same kinds pass through TypeOf repeatedly.
void RegisterKinds() {
    TypeOf<LoaderVault>();
    TypeOf<LoaderDesk>();
    TypeOf<LoaderManager>();
    TypeOf<LoaderButton>();
    TypeOf<LoaderHolder>();
}

const std::filesystem::path kFixtures =
    std::filesystem::path(VK_SOURCE_DIR) / "tests/platform/fixtures/content";

class ContentSceneTest : public ::testing::Test {
  protected:
    ContentSceneTest() {
        RegisterKinds();
        // gAwoken outlives a single test, so entries from an earlier one would spoil the order
        // checks.
        gAwoken.clear();
    }

    // Throws with the scene's own message instead of returning null, so tests can chain calls on
    // the result; GoogleTest reports the exception as a failure of that test.
    GameObject& Get(std::string_view path) {
        std::string error;
        GameObject* o = scene.Find(path, &error);
        if (!o) throw std::runtime_error(error);
        return *o;
    }

    // The order of these members matters: services points at log and clock, and scene, built from
    // services, must be destroyed before them.
    Log log;
    Clock clock;
    Services services{.log = &log, .clock = &clock};
    Scene scene{"Bank", services};
};

// The object down a chain of child names, or null.
GameObject* Child(GameObject& root, std::initializer_list<std::string_view> names) {
    // The names are relative to root and do not include it, so an empty list gives root itself.
    // Starting from a given object keeps the search inside one template copy.
    Transform* at = &root.transform();
    for (std::string_view n : names) {
        at = at->Find(n);
        if (!at) return nullptr;
    }
    return &at->gameObject();
}

// The bound is on the distance between the points, not on each coordinate. A NaN makes the
// comparison false, so it fails the test too.
bool Near(const Vec3& a, const Vec3& b) {
    return glm::length(a - b) < 1e-4f;
}

// ---- A whole scene ----------------------------------------------------------------------------

TEST_F(ContentSceneTest, BuildsHierarchyAndEveryFieldKindFromIncludedFiles) {
    const SceneContent content = LoadSceneFile(scene, kFixtures, "bank.json");

    // A file is listed after those it includes, which puts the loaded file itself last.
    EXPECT_EQ(content.files,
              (std::vector<std::string>{"ui/hud.json", "customers.json", "bank.json"}));
    std::vector<std::string> roots;
    for (GameObject* r : content.roots) roots.push_back(r->name);
    // Included files come first, as if written at the top of the including file.
    EXPECT_EQ(roots, (std::vector<std::string>{"Hud", "Bank", "Queue", "Vault", "GameManager"}));

    GameObject& desk = Get("Bank/Desk");
    EXPECT_EQ(desk.tag, "Counter");
    EXPECT_EQ(desk.layer, 3);
    EXPECT_EQ(desk.transform().parent(), &Get("Bank").transform());
    EXPECT_TRUE(Near(desk.transform().localPosition(), Vec3(1, 0, 2)));
    EXPECT_TRUE(Near(desk.transform().localEulerAngles(), Vec3(0, 90, 0)));
    EXPECT_TRUE(Near(desk.transform().localScale(), Vec3(2, 2, 2)));
    EXPECT_FALSE(Get("Bank/Door").activeSelf());
    EXPECT_TRUE(Get("Queue/Spot1").activeSelf());
    EXPECT_TRUE(Near(Get("Queue/Spot1").transform().localPosition(), Vec3(0, 0, 5)));

    auto* d = desk.GetComponent<LoaderDesk>();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->Open);
    EXPECT_EQ(d->Limit, 5000);
    EXPECT_FLOAT_EQ(d->Rate, 1.5f);
    EXPECT_EQ(d->Label, "Front desk");
    EXPECT_EQ(d->Kind, Counter::Withdraw);
    EXPECT_TRUE(Near(d->Offset, Vec3(0, 1, 2)));
    // Door and Vault come after the desk in the file; Vault.Desk points back to an earlier object.
    EXPECT_EQ(d->Door, &Get("Bank/Door"));
    EXPECT_EQ(d->Safe, Get("Vault").GetComponent<LoaderVault>());
    EXPECT_EQ(Get("Vault").GetComponent<LoaderVault>()->Desk, &desk);
    EXPECT_EQ(Get("Vault").GetComponent<LoaderVault>()->Gold, 7);
    ASSERT_NE(d->Prefab, nullptr);
    EXPECT_EQ(d->Prefab, content.FindTemplate("Customer"));
    EXPECT_EQ(d->Spots, (std::vector<GameObject*>{&Get("Queue/Spot1"), &Get("Queue/Spot2")}));
    // A null entry keeps its place in the list instead of being dropped, so the positions still
    // match the file.
    EXPECT_EQ(d->Vaults,
              (std::vector<LoaderVault*>{Get("Vault").GetComponent<LoaderVault>(), nullptr}));
    EXPECT_EQ(d->Kinds, (std::vector<Counter>{Counter::Exchange, Counter::Deposit}));
    EXPECT_EQ(d->Amounts, (std::vector<int>{10, 20, 30}));

    // Fields are in place before anything wakes; each component wakes once, in file order; the
    // disabled vault on the desk still wakes (its object is active).
    EXPECT_EQ(d->limitAtAwake, 5000);
    EXPECT_EQ(d->safeAtAwake, d->Safe);
    EXPECT_EQ(gAwoken,
              (std::vector<std::string>{"Bank/Desk:LoaderDesk", "Bank/Desk:LoaderVault",
                                        "Vault:LoaderVault", "GameManager:LoaderManager"}));
    // GetComponents also returns disabled components, which is how the switched-off vault can be
    // found here.
    auto vaults = desk.GetComponents<LoaderVault>();
    ASSERT_EQ(vaults.size(), 1u);
    EXPECT_FALSE(vaults[0]->enabled());
}

TEST_F(ContentSceneTest, PressingABoundButtonRunsEachBindingInOrder) {
    LoadSceneFile(scene, kFixtures, "bank.json");
    auto* button = Get("Hud/PauseButton").GetComponent<LoaderButton>();
    auto* manager = Get("GameManager").GetComponent<LoaderManager>();
    ASSERT_NE(button, nullptr);
    ASSERT_EQ(button->onClick.size(), 3u);
    // The Hud comes from an included file and is listed before GameManager, so this binding refers
    // to an object that comes later in the load.
    EXPECT_EQ(button->onClick[0].component, manager);
    EXPECT_FALSE(Get("Hud/PausePanel").activeSelf());

    // One press must set Paused, add 250 and show the panel, whatever the number of bindings
    // suggests. The second press adds 250 again to reach 500, and all three bindings still count
    // as run although two have nothing left to change.
    EXPECT_EQ(button->Press(), 3);
    EXPECT_TRUE(manager->Paused);
    EXPECT_EQ(manager->Total, 250);
    EXPECT_TRUE(Get("Hud/PausePanel").activeSelf());
    EXPECT_EQ(button->Press(), 3);
    EXPECT_EQ(manager->Total, 500);
}

// ---- Templates --------------------------------------------------------------------------------

TEST_F(ContentSceneTest, EachTemplateCopyPointsIntoItselfAndNestedTemplatesWork) {
    const SceneContent content = LoadSceneFile(scene, kFixtures, "bank.json");
    const ObjectTemplate* customer = content.FindTemplate("Customer");
    ASSERT_NE(customer, nullptr);
    EXPECT_EQ(content.FindTemplate("Nobody"), nullptr);
    const std::size_t before = scene.objects().size();

    GameObject& a = scene.Instantiate(*customer, Vec3(1, 0, 0), QuatIdentity());
    GameObject& b = scene.Instantiate(*customer, Vec3(5, 0, 0), QuatIdentity());
    EXPECT_EQ(scene.objects().size(), before + 8);  // Customer, Body, Hand, Wallet, twice
    EXPECT_TRUE(Near(b.transform().position(), Vec3(5, 0, 0)));

    // Hand, Wallet and Self must lie within the copy being checked, while Desk and Cash are the
    // same scene object and template for both copies.
    for (GameObject* copy : {&a, &b}) {
        auto* h = copy->GetComponent<LoaderHolder>();
        ASSERT_NE(h, nullptr);
        GameObject* hand = Child(*copy, {"Body", "Hand"});
        GameObject* wallet = Child(*copy, {"Body", "Hand", "Wallet"});
        // Wallet is found by way of Hand, so this also proves that hand is not null. Without it,
        // the comparisons below could pass with null on both sides.
        ASSERT_NE(wallet, nullptr);
        EXPECT_EQ(h->Hand, hand);
        EXPECT_EQ(h->handAtAwake, hand);
        EXPECT_EQ(h->Wallet, wallet->GetComponent<LoaderVault>());
        EXPECT_EQ(h->Self, copy);
        EXPECT_EQ(h->Desk, &Get("Bank/Desk"));
        EXPECT_EQ(h->Cash, content.FindTemplate("CashBundle"));
    }
    EXPECT_NE(a.GetComponent<LoaderHolder>()->Hand, b.GetComponent<LoaderHolder>()->Hand);

    // The customer's own template builds its own copy, under a parent.
    GameObject& cash = scene.Instantiate(*a.GetComponent<LoaderHolder>()->Cash, Vec3(0),
                                         QuatIdentity(), &a.transform());
    EXPECT_EQ(cash.transform().parent(), &a.transform());
    EXPECT_EQ(cash.GetComponent<LoaderHolder>()->Hand, Child(cash, {"Note"}));
    // The line above would hold if both sides were null, so the child itself has to be checked as
    // well.
    EXPECT_NE(Child(cash, {"Note"}), nullptr);
}

TEST_F(ContentSceneTest, TemplateWhoseScenePathNoLongerResolvesLogsAndStillBuilds) {
    const SceneContent content = LoadSceneFile(scene, kFixtures, "bank.json");
    // The frame lets the destruction finish, so that "Bank/Desk" finds nothing when the template
    // is built. The load itself succeeded while Bank existed, so the path must be looked up again
    // for each copy.
    scene.Destroy(Get("Bank"));
    scene.Frame();
    // Capture begins after the load and the frame, so the message found below comes from
    // Instantiate.
    LogCapture capture(log);

    GameObject& copy =
        scene.Instantiate(*content.FindTemplate("Customer"), Vec3(0), QuatIdentity());
    auto* h = copy.GetComponent<LoaderHolder>();
    // Just the unresolved field stays null; references inside the copy are still filled in.
    EXPECT_EQ(h->Desk, nullptr);
    EXPECT_EQ(h->Hand, Child(copy, {"Body", "Hand"}));
    EXPECT_NE(h->Hand, nullptr);
    EXPECT_TRUE(
        capture.Contains("template Customer: customers.json: "
                         "/templates/Customer/components/0/fields/Desk: no object named "
                         "\"Bank/Desk\""));
}

// ---- A load that fails ------------------------------------------------------------------------

TEST_F(ContentSceneTest, FailedLoadWakesNothingAndItsObjectsGoAtTheNextFrame) {
    // Was in the scene before the load, so it must survive the cleanup of the failed one.
    GameObject& keeper = scene.Spawn("Keeper");
    TempDir dir;
    // GameManager is valid by itself, and the bad reference "Nowhere" comes in the object after
    // it. Were components woken as they were read, the manager would already be awake when the
    // error appeared.
    WriteTextFile(dir / "scene.json", R"({"objects": [
        {"name": "GameManager", "components": [{"type": "LoaderManager"}]},
        {"name": "Desk", "components": [{"type": "LoaderDesk", "fields": {"Door": {"ref": "Nowhere"}}}]}]})");

    EXPECT_THROW(LoadSceneFile(scene, dir.path(), "scene.json"), ContentError);
    EXPECT_TRUE(gAwoken.empty());
    // The frame removes the two objects of the failed load. gAwoken is checked before and after
    // it, because a frame could also wake components still waiting.
    scene.Frame();
    ASSERT_EQ(scene.objects().size(), 1u);
    EXPECT_EQ(scene.objects()[0].get(), &keeper);
    EXPECT_TRUE(gAwoken.empty());
}

}  // namespace
}  // namespace vk
