// The frame visits only the components with an Update or LateUpdate due, yet in the order and
// with the mid-frame changes a walk of every component would have.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "core_fixture.h"

namespace vk {
namespace {

// Writes its id in Update and the id with ".late" in LateUpdate, so one list shows both passes.
// The hook runs after the id is written, so what it changes can only show in later entries.
struct Actor : Component {
    VK_COMPONENT(Actor)
  public:
    std::vector<std::string>* out = nullptr;
    std::string id;
    std::function<void()> onUpdate;
    void Update() override {
        out->push_back(id);
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override { out->push_back(id + ".late"); }
};

// A kind with no frame work at all, the bulk of a real scene.
struct Still : Component {
    VK_COMPONENT(Still)
};

// Kept free of the gtest base so that a test can build further stages as plain locals, each with
// its own scene. Entries in actors are not removed on destruction, so an actor must not be looked
// up after its object is gone.
struct Stage : test::CoreFixture {
    std::vector<std::string> seen;
    std::map<std::string, Actor*> actors;

    // One object per id, made in the order given, so that is their order in the scene.
    void Make(std::initializer_list<const char*> ids) {
        for (const char* id : ids) {
            GameObject& o = scene.Spawn(id);
            Actor& a = o.AddComponent<Actor>();
            // Must be set before the Step below, since both callbacks write through it.
            a.out = &seen;
            a.id = id;
            actors[id] = &a;
        }
        Step(1);  // all started
        seen.clear();
    }
    // Runs one frame and returns only the updates, told apart by the missing dot, so ids must not
    // contain one. The full record, late updates included, stays in seen until the next call.
    std::vector<std::string> Frame() {
        seen.clear();
        Step(1);
        std::vector<std::string> updates;
        for (const std::string& s : seen)
            if (s.find('.') == std::string::npos) updates.push_back(s);
        return updates;
    }
};

struct FrameListsTest : ::testing::Test, Stage {};

TEST_F(FrameListsTest, ChangesMadeDuringTheFrameTakeEffectAsTheWalkReachesThem) {
    struct Case {
        const char* name;
        std::function<void(Stage&)> arrange;  // before the frame
        std::vector<std::string> thisFrame;
        std::vector<std::string> nextFrame;
    };
    // Actors run as a, b, c, d unless a case changes that. Each row gives the updates expected in
    // the two frames after its arrangement.
    const std::vector<Case> cases = {
        {"an earlier one switches a later one off",
         [](Stage& t) { t.actors["a"]->onUpdate = [&t] { t.actors["c"]->SetEnabled(false); }; },
         {"a", "b", "d"},
         {"a", "b", "d"}},
        {"an earlier one switches a later one on",
         [](Stage& t) {
             // A whole frame passes with c off, so that it is switched on from outside the walk.
             // As a runs before c, c still gets its turn in the same frame.
             t.actors["c"]->SetEnabled(false);
             t.Frame();
             t.actors["a"]->onUpdate = [&t] { t.actors["c"]->SetEnabled(true); };
         },
         {"a", "b", "c", "d"},
         {"a", "b", "c", "d"}},
        {"a later one switches an earlier one on: it waits for the next frame",
         [](Stage& t) {
             t.actors["a"]->SetEnabled(false);
             t.Frame();
             // By the time c runs, the place of a has passed, so the first frame shows b, c, d.
             t.actors["c"]->onUpdate = [&t] {
                 t.actors["a"]->SetEnabled(true);
                 t.actors["c"]->onUpdate = nullptr;
             };
         },
         {"b", "c", "d"},
         {"a", "b", "c", "d"}},
        {"one switches itself off and on again and stays in its place",
         [](Stage& t) {
             t.actors["b"]->onUpdate = [&t] {
                 t.actors["b"]->SetEnabled(false);
                 t.actors["b"]->SetEnabled(true);
                 t.actors["b"]->onUpdate = nullptr;
             };
         },
         {"a", "b", "c", "d"},
         {"a", "b", "c", "d"}},
        {"a switched-off object comes back in its old place, not at the end",
         [](Stage& t) {
             // One is switched off through its object and one through the component, then they
             // return in the reverse order, b before a. The expected order is still a, b.
             t.actors["a"]->gameObject().SetActive(false);
             t.actors["b"]->SetEnabled(false);
             t.Frame();
             t.Frame();
             t.actors["b"]->SetEnabled(true);
             t.actors["a"]->gameObject().SetActive(true);
         },
         {"a", "b", "c", "d"},
         {"a", "b", "c", "d"}},
        {"an earlier one destroys a later one: it still runs this frame, then never",
         [](Stage& t) {
             t.actors["a"]->onUpdate = [&t] {
                 // Destroy takes effect at the end of the frame, so d updates once more.
                 t.scene.Destroy(t.actors["d"]->gameObject());
                 t.actors["a"]->onUpdate = nullptr;
             };
         },
         {"a", "b", "c", "d"},
         {"a", "b", "c"}},
        {"a component made during the frame starts and updates from the next one",
         [](Stage& t) {
             t.actors["b"]->onUpdate = [&t] {
                 // Added to the object of b, yet it updates after d: the place follows when a
                 // component was made, not which object holds it.
                 Actor& e = t.actors["b"]->gameObject().AddComponent<Actor>();
                 e.out = &t.seen;
                 e.id = "e";
                 t.actors["b"]->onUpdate = nullptr;
             };
         },
         {"a", "b", "c", "d"},
         {"a", "b", "c", "d", "e"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh stage for each row keeps hooks and switched-off actors of one case out of the
        // next.
        Stage t;
        t.Make({"a", "b", "c", "d"});
        c.arrange(t);
        EXPECT_EQ(t.Frame(), c.thisFrame);
        EXPECT_EQ(t.Frame(), c.nextFrame);
    }
}

TEST_F(FrameListsTest, LateUpdatesFollowTheSameOrderAfterEveryUpdate) {
    Make({"a", "b"});
    actors["a"]->onUpdate = [this] { actors["b"]->SetEnabled(false); };
    Frame();
    // Switched off before its turn, b misses its late update as well as its update.
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "a.late"}));
    actors["a"]->onUpdate = nullptr;
    actors["b"]->SetEnabled(true);
    Frame();
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "a.late", "b.late"}));
}

TEST_F(FrameListsTest, OnlyComponentsWithFrameWorkStayOnTheFrameLists) {
    for (int i = 0; i < 50; ++i) scene.Spawn("still" + std::to_string(i)).AddComponent<Still>();
    Make({"a", "b", "c"});
    EXPECT_EQ(scene.frameWorkCount(), 6u) << "three Updates and three LateUpdates";
    actors["b"]->SetEnabled(false);
    scene.Destroy(actors["c"]->gameObject());
    Frame();
    // Only a remains, with one Update and one LateUpdate; the count is read after a frame has run.
    // With b back on, two actors give 2 x 2 = 4.
    EXPECT_EQ(scene.frameWorkCount(), 2u) << "switched off and destroyed ones leave";
    actors["b"]->SetEnabled(true);
    EXPECT_EQ(Frame(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(scene.frameWorkCount(), 4u);
}

}  // namespace
}  // namespace vk
