/*
 * Checks the Animator as a store of named bools, integers, floats and triggers that also keeps a
 * bounded history of what changed. The early tests pin single rules, such as a trigger firing once
 * or an unset name reading as zero. One test works it through the type registry, by operation and
 * field name alone. The last compares it with ordinary maps over thousands of random steps, so a
 * rule broken by some unusual order of calls shows up too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "media_test_scene.h"
#include "platform/media/animator.h"
#include "platform/media/media_kinds.h"

namespace vk {
namespace {

using mediatest::MediaScene;

// A trigger is a flag, not a counter: it stays up until ConsumeTrigger or ResetTrigger takes it
// down, however often it was set or read.
TEST(Animator, TriggerIsConsumedOnce) {
    MediaScene s;
    Animator& a = s.scene.Spawn("Teller").AddComponent<Animator>();
    EXPECT_FALSE(a.ConsumeTrigger("Wave"));
    a.SetTrigger("Wave");
    a.SetTrigger("Wave");  // setting twice before it is seen still plays it once
    EXPECT_TRUE(a.GetTrigger("Wave"));
    EXPECT_TRUE(a.GetTrigger("Wave"));  // reading does not consume
    EXPECT_TRUE(a.ConsumeTrigger("Wave"));
    EXPECT_FALSE(a.ConsumeTrigger("Wave"));
    EXPECT_FALSE(a.GetTrigger("Wave"));

    a.SetTrigger("Cheer");
    a.ResetTrigger("Cheer");
    EXPECT_FALSE(a.ConsumeTrigger("Cheer"));
    // Steps run both with no trigger set and with Sit waiting, and neither may alter what
    // ConsumeTrigger returns next.
    s.Step(3);  // frames do not clear a trigger nobody consumed
    a.SetTrigger("Sit");
    s.Step(3);
    EXPECT_TRUE(a.ConsumeTrigger("Sit"));
}

// Reading a name that was never set is not an error. It gives false, 0 or 0.0, the same as a
// parameter set to that value.
TEST(Animator, ParametersByKindAndMissingOnesReadAsZero) {
    MediaScene s;
    Animator& a = s.scene.Spawn("Guard").AddComponent<Animator>();
    EXPECT_FALSE(a.GetBool("Walk"));
    EXPECT_EQ(a.GetInteger("Pose"), 0);
    EXPECT_EQ(a.GetFloat("Speed"), 0.0f);
    a.SetBool("Walk", true);
    a.SetInteger("Pose", 3);
    a.SetFloat("Speed", 2.5f);
    EXPECT_TRUE(a.GetBool("Walk"));
    EXPECT_EQ(a.GetInteger("Pose"), 3);
    EXPECT_EQ(a.GetFloat("Speed"), 2.5f);
    // Each kind has its own names: a bool called Pose is not the integer Pose.
    EXPECT_FALSE(a.GetBool("Pose"));
    EXPECT_FALSE(a.GetTrigger("Walk"));
}

TEST(Animator, HistoryKeepsTheLatestChangesInOrder) {
    MediaScene s;
    Animator& a = s.scene.Spawn("Customer").AddComponent<Animator>();
    a.SetBool("Walk", false);  // already false: nothing changed
    a.SetBool("Walk", true);
    a.SetBool("Walk", true);
    a.SetFloat("Speed", 0.5f);
    a.SetTrigger("Wave");
    a.Play("Idle");
    a.SetInteger("Pose", 2);
    // Seven calls leave five lines: setting Walk to false when unset, and to true a second time,
    // change nothing and are not recorded.
    EXPECT_EQ(a.History(),
              (std::vector<std::string>{"SetBool Walk true", "SetFloat Speed 0.5",
                                        "SetTrigger Wave", "Play Idle", "SetInteger Pose 2"}));
    EXPECT_EQ(a.currentState, "Idle");

    // Starts at 1 because 0 is what an unset integer reads as, and setting it would leave no line.
    // All 100 calls are therefore recorded, and only the newest are kept: Step 37 to Step 100,
    // which is 64 lines.
    for (int i = 0; i < 100; ++i) a.SetInteger("Step", i + 1);
    const std::vector<std::string> h = a.History();
    ASSERT_EQ(h.size(), Animator::kHistorySize);
    EXPECT_EQ(h.front(), "SetInteger Step 37");
    EXPECT_EQ(h.back(), "SetInteger Step 100");
    EXPECT_TRUE(a.HistoryContains("SetInteger Step 50"));
    EXPECT_FALSE(a.HistoryContains("SetTrigger Wave"));  // pushed out
    a.ClearHistory();
    EXPECT_TRUE(a.History().empty());
    EXPECT_FALSE(a.HistoryContains("SetInteger Step 100"));
}

TEST(Animator, ScenariosDriveItByName) {
    // Must come before the registry lookup below, which finds Animator by its name.
    RegisterMediaComponents();
    MediaScene s;
    GameObject& o = s.scene.Spawn("Thief");
    // Held as a plain Component, so everything after this has to go through operations and fields
    // found by name.
    Component& a = o.Attach(TypeRegistry::Get().Find("Animator")->create());
    const ValueList setRun{Value("Run"), Value(true)};
    ASSERT_TRUE(a.CallOperation("SetBool", setRun));
    const ValueList run{Value("Run")};
    // invoke returns a Value, and Get gives a pointer to what it holds, hence the dereference.
    EXPECT_EQ(*a.Type().FindOp("GetBool")->invoke(a, run).Get<bool>(), true);
    const ValueList play{Value("Caught")};
    ASSERT_TRUE(a.CallOperation("Play", play));
    ASSERT_TRUE(a.CallOperation("Play", play));
    EXPECT_EQ(*a.Type().FindField("currentState")->get(a).Get<std::string>(), "Caught");
    // Playing the state it is already in still counts: two calls to Play with the same name give
    // 2.
    EXPECT_EQ(*a.Type().FindField("playCount")->get(a).Get<int>(), 2);
}

// Many names of every kind, set, read, triggered and reset at random: every read and the history
// are those of plain maps of the names.
TEST(Animator, ManyParametersReadAsPlainMapsOfTheNames) {
    MediaScene s;
    Animator& a = s.scene.Spawn("Crowd").AddComponent<Animator>();
    std::map<std::string, bool> bools;
    std::map<std::string, int> ints;
    std::map<std::string, float> floats;
    std::set<std::string> triggers;
    std::vector<std::string> notes;
    // A fixed seed makes each run take the same steps, so a failure can be repeated.
    std::mt19937 rng(5);
    // Twelve names over 3000 steps make names collide often, both within a kind and between kinds.
    auto name = [&rng] { return "p" + std::to_string(rng() % 12); };
    // Stands for the animator's rule that a missing name reads as zero. The caller's fallback
    // supplies that zero in the right type.
    auto read = [](const auto& map, const std::string& n, auto fallback) {
        auto it = map.find(n);
        return it == map.end() ? fallback : it->second;
    };
    for (int i = 0; i < 3000; ++i) {
        const std::string n = name();
        switch (rng() % 7) {
            case 0: {
                const bool v = rng() % 2 == 0;
                // The old value is compared before the map is updated; the other way round, no
                // change would ever be noted. The integer and float cases keep the same order.
                if (read(bools, n, false) != v)
                    notes.push_back("SetBool " + n + (v ? " true" : " false"));
                bools[n] = v;
                a.SetBool(n, v);
            } break;
            case 1: {
                const int v = static_cast<int>(rng() % 3);
                if (read(ints, n, 0) != v)
                    notes.push_back("SetInteger " + n + " " + std::to_string(v));
                ints[n] = v;
                a.SetInteger(n, v);
            } break;
            case 2: {
                // Gives 0, 0.5 or 1, which a float holds exactly, so comparing with != is sound.
                const float v = static_cast<float>(rng() % 3) * 0.5f;
                if (read(floats, n, 0.0f) != v)
                    notes.push_back("SetFloat " + n + " " + [v] {
                        char buf[32];
                        // Uses %g because the history writes 0.5 as "0.5", where std::to_string
                        // would give "0.500000".
                        std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
                        return std::string(buf);
                    }());
                floats[n] = v;
                a.SetFloat(n, v);
            } break;
            case 3:
                triggers.insert(n);
                // Noted even if the trigger is already up, unlike the setters, which note only a
                // change.
                notes.push_back("SetTrigger " + n);
                a.SetTrigger(n);
                break;
            case 4:
                // erase returns how many names it removed, so a reset of a trigger that was not up
                // leaves no note.
                if (triggers.erase(n) > 0) notes.push_back("ResetTrigger " + n);
                a.ResetTrigger(n);
                break;
            case 5:
                // Consuming a trigger is compared by its result alone and adds nothing to the
                // expected history.
                ASSERT_EQ(a.ConsumeTrigger(n), triggers.erase(n) > 0) << n << " at " << i;
                break;
            // One draw in seven changes nothing, and the reads below must still agree.
            default:
                break;
        }
        // A second, separate draw, so the reads also reach names this step did not touch and would
        // catch a write that landed on the wrong one.
        const std::string m = name();
        ASSERT_EQ(a.GetBool(m), read(bools, m, false)) << m << " at " << i;
        ASSERT_EQ(a.GetInteger(m), read(ints, m, 0)) << m << " at " << i;
        ASSERT_EQ(a.GetFloat(m), read(floats, m, 0.0f)) << m << " at " << i;
        ASSERT_EQ(a.GetTrigger(m), triggers.contains(m)) << m << " at " << i;
    }
    // The expected history is the tail of all notes, or the whole list if it is shorter than the
    // limit.
    const std::size_t kept = std::min(notes.size(), Animator::kHistorySize);
    EXPECT_EQ(a.History(), std::vector<std::string>(notes.end() - static_cast<std::ptrdiff_t>(kept),
                                                    notes.end()));
}

}  // namespace
}  // namespace vk
