/*
 * Checks the stamps that tell caches whether a transform has changed. One kind of stamp covers a
 * transform's own local state, the other also covers its ancestors. The table-driven tests read
 * the stamps, run a write, read again and compare "differs" with the expected flag. Their cases
 * run in order on the same objects, so each one starts from the pose and parent the previous one
 * left.
 */
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>

#include <gtest/gtest.h>

#include "core_fixture.h"

namespace vk {
namespace {

// Every way of changing a transform must take a new change stamp, or caches of world shapes
// keep a pose that is gone; writing the value already held must not, or nothing stays cached.
TEST(TransformStamp, EveryWritePathTakesANewStampAndSameValueWritesKeepIt) {
    test::CoreFixture f;
    GameObject& parent = f.scene.Spawn("P");
    GameObject& other = f.scene.Spawn("O");
    GameObject& child = f.scene.Spawn("C", &parent.transform());
    Transform& t = child.transform();
    // The write is stored as a callable so that the loop can read the stamp immediately before and
    // after it.
    struct Case {
        const char* what;
        std::function<void()> write;
        bool changes;
    };
    // A "same value" case means something only directly after the case that first wrote the value.
    // Moving or removing an entry can therefore turn an expected no-change into a change.
    const Case cases[] = {
        {"local position",
         [&] {
             t.SetLocalPosition({1, 2, 3});
         },
         true},
        {"the same local position",
         [&] {
             // Repeats the exact numbers already held, so the stamp must stay as it is.
             t.SetLocalPosition({1, 2, 3});
         },
         false},
        {"local rotation",
         [&] {
             t.SetLocalRotation(EulerToQuat({0, 30, 0}));
         },
         true},
        {"the same local rotation",
         [&] {
             // The quaternion is computed afresh from the same angles and gives the same
             // components, so this counts as an equal write although no object is shared with the
             // previous one.
             t.SetLocalRotation(EulerToQuat({0, 30, 0}));
         },
         false},
        {"local scale",
         [&] {
             t.SetLocalScale({2, 2, 2});
         },
         true},
        {"the same local scale",
         [&] {
             t.SetLocalScale({2, 2, 2});
         },
         false},
        {"world position",
         [&] {
             t.SetPosition({5, 0, 5});
         },
         true},
        {"world rotation",
         [&] {
             t.SetRotation(EulerToQuat({0, 90, 0}));
         },
         true},
        {"euler angles",
         [&] {
             t.SetLocalEulerAngles({10, 0, 0});
         },
         true},
        {"rotate",
         [&] {
             t.Rotate({0, 5, 0});
         },
         true},
        {"translate",
         [&] {
             t.Translate({0, 1, 0});
         },
         true},
        {"look at",
         [&] {
             t.LookAt({100, 0, 0});
         },
         true},
        {"a new parent, pose kept", [&] { t.SetParent(&other.transform()); }, true},
        {"the same parent", [&] { t.SetParent(&other.transform()); }, false},
        {"no parent, local pose kept", [&] { t.SetParent(nullptr, false); }, true},
    };
    for (const Case& c : cases) {
        const std::uint64_t before = t.changeStamp();
        c.write();
        // Both directions are checked by one comparison: a missing stamp on a real change fails,
        // and so does a fresh stamp on an equal write.
        EXPECT_EQ(t.changeStamp() != before, c.changes) << c.what;
    }
}

TEST(TransformStamp, MinusZeroOverZeroIsAChangeOfBits) {
    test::CoreFixture f;
    Transform& t = f.scene.Spawn("A").transform();
    const std::uint64_t before = t.changeStamp();
    // In floating point -0.0f == 0.0f is true, so an ordinary comparison would treat this write as
    // equal and skip it. The sign check below confirms that the new bits were really stored.
    t.SetLocalPosition({-0.0f, 0.0f, 0.0f});
    EXPECT_NE(t.changeStamp(), before);
    EXPECT_TRUE(std::signbit(t.localPosition().x));
}

TEST(TransformStamp, NoTwoTransformsOrChangesShareAStamp) {
    test::CoreFixture f;
    Transform& a = f.scene.Spawn("A").transform();
    Transform& b = f.scene.Spawn("B").transform();
    // Even untouched transforms must differ, which rules out counters that start at the same
    // number for each object.
    EXPECT_NE(a.changeStamp(), b.changeStamp());
    const std::uint64_t first = a.changeStamp();
    a.SetLocalPosition({1, 0, 0});
    const std::uint64_t second = a.changeStamp();
    // Restoring the earlier position must not bring back the earlier stamp, or a cache could
    // mistake one change for another.
    a.SetLocalPosition({0, 0, 0});
    EXPECT_NE(a.changeStamp(), first);  // back to the old pose, but a new change
    EXPECT_NE(a.changeStamp(), second);
    EXPECT_NE(a.changeStamp(), b.changeStamp());
}

// The world stamp stands for the whole chain above a transform: a change at any level, or a new
// parent, must reach every level below it and nothing beside it.
TEST(TransformStamp, AChangeReachesTheWorldStampOfEveryLevelBelowAndNoOther) {
    test::CoreFixture f;
    GameObject& root = f.scene.Spawn("Root");
    GameObject& mid = f.scene.Spawn("Mid", &root.transform());
    GameObject& leaf = f.scene.Spawn("Leaf", &mid.transform());
    GameObject& sibling = f.scene.Spawn("Sibling", &root.transform());
    GameObject& elsewhere = f.scene.Spawn("Elsewhere");
    // The order here must match the flags in each case's array, since both are indexed by the same
    // number.
    Transform* all[] = {&root.transform(), &mid.transform(), &leaf.transform(),
                        &sibling.transform(), &elsewhere.transform()};
    struct Case {
        const char* what;
        std::function<void()> write;
        std::array<bool, 5> changed;  // root, mid, leaf, sibling, elsewhere
    };
    const Case cases[] = {
        {"the root moved",
         [&] {
             // Elsewhere is not below the root, so it is the one transform whose world stamp
             // stays.
             root.transform().SetLocalPosition({1, 0, 0});
         },
         {true, true, true, true, false}},
        {"the same root position",
         [&] {
             root.transform().SetLocalPosition({1, 0, 0});
         },
         {false, false, false, false, false}},
        {"the middle turned",
         [&] {
             // The change travels down only: the leaf is affected, while the root above and the
             // sibling beside it are not.
             mid.transform().SetLocalEulerAngles({0, 45, 0});
         },
         {false, true, true, false, false}},
        {"the leaf scaled",
         [&] { leaf.transform().SetLocalScale(Vec3(2.0f)); },
         {false, false, true, false, false}},
        {"the middle moved elsewhere, local pose kept",
         [&] { mid.transform().SetParent(&elsewhere.transform(), false); },
         {false, true, true, false, false}},
        {"its new parent moved",
         [&] {
             // This works only after the previous case has hung the middle under Elsewhere; the
             // change now reaches the middle and, through it, the leaf.
             elsewhere.transform().SetLocalPosition({0, 3, 0});
         },
         {false, true, true, false, true}},
        {"the old parent moved",
         [&] {
             // The old link must be fully gone: the root's move reaches the sibling, which is
             // still its child, but no longer the middle or the leaf.
             root.transform().SetLocalPosition({9, 0, 0});
         },
         {true, false, false, true, false}},
    };
    for (const Case& c : cases) {
        std::array<std::uint64_t, 5> before{};
        // All five stamps are taken before the write, so a change that leaks to an unrelated
        // transform is noticed as well.
        for (std::size_t i = 0; i < 5; ++i) before[i] = all[i]->worldStamp();
        c.write();
        for (std::size_t i = 0; i < 5; ++i) {
            EXPECT_EQ(all[i]->worldStamp() != before[i], c.changed[i])
                << c.what << ", " << all[i]->gameObject().name;
            // A world stamp includes the transform's own last change, so it can never be older
            // than the local one, whether or not this case changed anything.
            EXPECT_GE(all[i]->worldStamp(), all[i]->changeStamp()) << c.what;
        }
    }
}

}  // namespace
}  // namespace vk
