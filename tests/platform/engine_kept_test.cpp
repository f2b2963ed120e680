/*
 * Checks that one component can stay alive while the scenes around it are loaded and unloaded. A
 * Keeper claims a single kept slot as it wakes, and the tests then load scenes A and B in various
 * orders, looking the Keeper up through whichever scene is active. Hooks on Keeper and Plain raise
 * static counters, so births and deaths can still be read after the components are gone. The
 * fixture zeroes those counters before it registers the scenes.
 */
#include <gtest/gtest.h>

#include "platform/base/analytics.h"
#include "platform/core/reflect.h"
#include "platform/engine/engine.h"
#include "platform/store/memory_store.h"
#include "platform/video/scripted_video_service.h"

namespace vk {
namespace {

// Outlives scene changes, one copy at a time; it points into the scene that made it.
struct Keeper : Component {
    VK_COMPONENT(Keeper)
  public:
    static inline int alive = 0;
    static inline int destroyed = 0;
    static inline int frames = 0;
    GameObject* sceneThing = nullptr;
    Component* scenePart = nullptr;
    std::vector<GameObject*> sceneThings;
    GameObject* ownChild = nullptr;
    bool held = false;

    // Every copy counts itself before it asks for the slot, and held records whether it got it. A
    // copy that is turned away has still raised alive, and its OnDestroy brings the count back
    // down.
    void Awake() override {
        ++alive;
        held = scene().KeepOneAcrossScenes(this);
    }
    void Update() override { ++frames; }
    void OnDestroy() override {
        --alive;
        ++destroyed;
    }

    // Covers four shapes of reference: an object, a component, a list of objects, and an object
    // inside the keeper's own tree. A scene change must clear the first two, filter the third and
    // leave the fourth alone.
    static void Reflect(TypeBuilder<Keeper>& t) {
        t.field("sceneThing", &Keeper::sceneThing)
            .field("scenePart", &Keeper::scenePart)
            .field("sceneThings", &Keeper::sceneThings)
            .field("ownChild", &Keeper::ownChild);
    }
};

struct Plain : Component {
    VK_COMPONENT(Plain)
  public:
    static inline int destroyed = 0;
    void OnDestroy() override { ++destroyed; }
};

struct KeptObjectsTest : ::testing::Test {
    MemoryStore store;
    MemoryAnalytics analytics;
    ScriptedVideoService video;
    // Declared after the store, analytics and video it is given by reference, so it is destroyed
    // before them.
    Engine engine{EngineConfig{}, store, analytics, video};

    void SetUp() override {
        // The counters are shared by the whole process, so without this reset one test would see
        // the totals of the one before.
        Keeper::alive = Keeper::destroyed = Keeper::frames = 0;
        Plain::destroyed = 0;
        // Scene A makes the keeper, wired to objects of A, with a child of its own.
        engine.scenes().Register("A", [](Scene& s) {
            // The objects are created asleep and woken at the end, so the keeper's references are
            // already set when its Awake runs.
            GameObject& thing = s.CreateObject("Thing");
            Plain& part = thing.AddComponent<Plain>();
            GameObject& other = s.CreateObject("Other");
            GameObject& music = s.CreateObject("Music");
            GameObject& child = s.CreateObject("Child", &music.transform());
            Keeper& k = music.AddComponent<Keeper>();
            k.sceneThing = &thing;
            k.scenePart = &part;
            // The child stands between two objects that will be freed, so the filter has to drop
            // entries on both sides of the one it keeps.
            k.sceneThings = {&thing, &child, &other};
            k.ownChild = &child;
            s.Awaken(thing);
            s.Awaken(other);
            s.Awaken(music);
        });
        engine.scenes().Register("B", [](Scene& s) { s.Spawn("InB").AddComponent<Plain>(); });
    }

    // Goes through the active scene, so it needs one to be loaded and cannot be used after
    // UnloadAll.
    Keeper* TheKeeper() { return engine.scene()->KeptInstance<Keeper>(); }
};

TEST_F(KeptObjectsTest, AKeptObjectSurvivesTheChangeAndLosesItsReferencesIntoTheOldScene) {
    ASSERT_TRUE(engine.scenes().LoadScene("A"));
    Keeper* keeper = TheKeeper();
    ASSERT_NE(keeper, nullptr);
    EXPECT_TRUE(keeper->held);
    engine.StepFixed();

    ASSERT_TRUE(engine.scenes().LoadScene("B"));
    EXPECT_EQ(Keeper::alive, 1);
    EXPECT_EQ(Keeper::destroyed, 0);
    EXPECT_EQ(Plain::destroyed, 1) << "the rest of A goes with it";
    EXPECT_EQ(engine.scene()->Find("Thing"), nullptr);
    EXPECT_EQ(TheKeeper(), keeper) << "B reaches the same keeper";
    // No reference from the kept object into what was freed; its own tree stays whole.
    EXPECT_EQ(keeper->sceneThing, nullptr);
    EXPECT_EQ(keeper->scenePart, nullptr);
    // Three entries went in; thing and other were freed with A, which leaves only the child.
    ASSERT_EQ(keeper->sceneThings.size(), 1u);
    EXPECT_EQ(keeper->sceneThings[0], keeper->ownChild);
    ASSERT_NE(keeper->ownChild, nullptr);
    EXPECT_EQ(keeper->ownChild->name, "Child");
    ASSERT_EQ(engine.scenes().keptScenes().size(), 1u);
    // A made four objects: Thing, Other, Music and Child. Music carries the keeper, so it stays
    // along with Child.
    EXPECT_EQ(engine.scenes().keptScenes()[0]->objects().size(), 2u)
        << "only the keeper and its child stay";

    const int before = Keeper::frames;
    engine.StepFixed();
    engine.StepFixed();
    EXPECT_EQ(Keeper::frames, before + 2) << "a kept object still gets its frames";
}

TEST_F(KeptObjectsTest, ReturningToTheFirstSceneLeavesExactlyOneCopy) {
    ASSERT_TRUE(engine.scenes().LoadScene("A"));
    Keeper* first = TheKeeper();
    for (const char* next : {"B", "A", "B", "A"}) {
        ASSERT_TRUE(engine.scenes().LoadScene(next));
        engine.StepFixed();
        EXPECT_EQ(TheKeeper(), first) << "after loading " << next;
        EXPECT_EQ(Keeper::alive, 1) << "after loading " << next;
    }
    // A is loaded three times in all. The first copy holds the slot, and the two later ones are
    // the two destroyed.
    EXPECT_EQ(Keeper::destroyed, 2) << "each second copy made by A destroyed itself";
    // The second copies do not keep their scenes alive.
    EXPECT_EQ(engine.scenes().keptScenes().size(), 1u);
    // Counts in the kept scenes and the active one together, so a leftover copy would be found in
    // either place.
    std::size_t keepers = 0;
    for (Scene* s : engine.scenes().keptScenes())
        keepers += s->FindObjectsOfType<Keeper>(true).size();
    keepers += engine.scene()->FindObjectsOfType<Keeper>(true).size();
    EXPECT_EQ(keepers, 1u);
}

TEST_F(KeptObjectsTest, AKeptSceneGoesOnceItsLastObjectIsDestroyedAndTheSlotFreesUp) {
    ASSERT_TRUE(engine.scenes().LoadScene("A"));
    ASSERT_TRUE(engine.scenes().LoadScene("B"));
    Keeper* keeper = TheKeeper();
    ASSERT_NE(keeper, nullptr);
    keeper->scene().Destroy(keeper->gameObject());
    // The destroyed object, its kept scene and the slot are checked only after a full frame has
    // run.
    engine.StepFixed();
    EXPECT_TRUE(engine.scenes().keptScenes().empty());
    EXPECT_EQ(TheKeeper(), nullptr);
    EXPECT_EQ(Keeper::alive, 0);
    // A new copy may claim the slot again.
    ASSERT_TRUE(engine.scenes().LoadScene("A"));
    ASSERT_NE(TheKeeper(), nullptr);
    EXPECT_TRUE(TheKeeper()->held);
}

TEST_F(KeptObjectsTest, TheProgramsEndDestroysKeptObjectsWithTheirHooks) {
    ASSERT_TRUE(engine.scenes().LoadScene("A"));
    ASSERT_TRUE(engine.scenes().LoadScene("B"));
    // B is active and the keeper lives in a kept scene, so this has to clear both; the keeper's
    // OnDestroy must run exactly once.
    engine.scenes().UnloadAll();
    EXPECT_EQ(Keeper::alive, 0);
    EXPECT_EQ(Keeper::destroyed, 1);
    EXPECT_TRUE(engine.scenes().keptScenes().empty());
    EXPECT_EQ(engine.scene(), nullptr);
}

}  // namespace
}  // namespace vk
