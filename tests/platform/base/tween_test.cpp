/*
 * Tests the easing curves and the tween manager that uses them. The curves are checked against a
 * table of hand-worked midpoints and shapes, and against the symmetries that tie the In, Out and
 * InOut forms together. The manager tests start tweens through getter and setter callbacks, step
 * time with Update, and watch the value, the completion count and the set of active ids. Many of
 * them change that set from inside a callback, where the order of steps within a frame matters.
 * Rotation, vectors and looping come last.
 */
#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "platform/tween/ease.h"
#include "platform/tween/tween_manager.h"

namespace vk {
namespace {

// 1/60 is not exact in float, so a sum of frames can fall just short of a duration. Tests that
// need the end reached therefore step a frame more, such as 31 frames for half a second.
constexpr float kFrame = 1.0f / 60.0f;

// ---- Eases ----------------------------------------------------------------------------------

struct EaseCase {
    Ease ease;
    const char* name;
    float atHalf;  // worked out by hand from the easings.net formulas
    // These two flags say whether the curve leaves the 0 to 1 range, as Back and Elastic do.
    // Bounce stays inside the range but still turns back, so it is not monotonic.
    bool dipsBelowZero;
    bool risesAboveOne;
    bool monotonic;
};

void PrintTo(const EaseCase& c, std::ostream* os) {
    *os << c.name;
}

// For example, InQuad at half is 0.5 * 0.5 = 0.25 and OutQuad is its mirror, 1 - 0.25 = 0.75.
// InExpo is 2 to the power -5, or 0.03125. The in-out curves are symmetric about their middle, so
// they all give 0.5.
const EaseCase kEaseCases[] = {
    {Ease::Linear, "Linear", 0.5f, false, false, true},
    {Ease::InSine, "InSine", 0.2928932f, false, false, true},
    {Ease::OutSine, "OutSine", 0.7071068f, false, false, true},
    {Ease::InOutSine, "InOutSine", 0.5f, false, false, true},
    {Ease::InQuad, "InQuad", 0.25f, false, false, true},
    {Ease::OutQuad, "OutQuad", 0.75f, false, false, true},
    {Ease::InOutQuad, "InOutQuad", 0.5f, false, false, true},
    {Ease::InCubic, "InCubic", 0.125f, false, false, true},
    {Ease::OutCubic, "OutCubic", 0.875f, false, false, true},
    {Ease::InOutCubic, "InOutCubic", 0.5f, false, false, true},
    {Ease::InQuart, "InQuart", 0.0625f, false, false, true},
    {Ease::OutQuart, "OutQuart", 0.9375f, false, false, true},
    {Ease::InOutQuart, "InOutQuart", 0.5f, false, false, true},
    {Ease::InExpo, "InExpo", 0.03125f, false, false, true},
    {Ease::OutExpo, "OutExpo", 0.96875f, false, false, true},
    {Ease::InOutExpo, "InOutExpo", 0.5f, false, false, true},
    {Ease::InBack, "InBack", -0.0876975f, true, false, false},
    {Ease::OutBack, "OutBack", 1.0876975f, false, true, false},
    {Ease::InOutBack, "InOutBack", 0.5f, true, true, false},
    {Ease::InElastic, "InElastic", -0.015625f, true, false, false},
    {Ease::OutElastic, "OutElastic", 1.015625f, false, true, false},
    {Ease::InOutElastic, "InOutElastic", 0.5f, true, true, false},
    {Ease::InBounce, "InBounce", 0.234375f, false, false, false},
    {Ease::OutBounce, "OutBounce", 0.765625f, false, false, false},
    {Ease::InOutBounce, "InOutBounce", 0.5f, false, false, false},
};

TEST(EaseTable, CoversEveryEnumeratorOnce) {
    std::set<Ease> seen;
    for (const EaseCase& c : kEaseCases) seen.insert(c.ease);
    // Equal sizes mean that no ease is listed twice, and the match with kEaseCount means that none
    // is left out. The last line holds kAllEases to the same set.
    EXPECT_EQ(seen.size(), std::size(kEaseCases));
    EXPECT_EQ(seen.size(), kEaseCount);
    EXPECT_EQ(std::set<Ease>(kAllEases.begin(), kAllEases.end()), seen);
}

class EaseShape : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseShape, EndpointsAreExactAndInputIsClamped) {
    const Ease ease = GetParam().ease;
    // Exact equality is intended, since a tween has to start and land on its values without a
    // rounding gap.
    EXPECT_EQ(EaseValue(ease, 0.0f), 0.0f);
    EXPECT_EQ(EaseValue(ease, 1.0f), 1.0f);
    EXPECT_EQ(EaseValue(ease, -0.5f), 0.0f);
    EXPECT_EQ(EaseValue(ease, 3.0f), 1.0f);
    // NaN fails every comparison, so a plain clamp could let it through. It has to count as 0,
    // while infinity counts as 1.
    EXPECT_EQ(EaseValue(ease, std::numeric_limits<float>::quiet_NaN()), 0.0f);
    EXPECT_EQ(EaseValue(ease, std::numeric_limits<float>::infinity()), 1.0f);
}

TEST_P(EaseShape, MidpointAndOvershootMatchTheFamily) {
    const EaseCase& c = GetParam();
    EXPECT_NEAR(EaseValue(c.ease, 0.5f), c.atHalf, 1e-5f);

    // Both extremes may start at 0 because every ease begins there.
    float lowest = 0.0f;
    float highest = 0.0f;
    bool monotonic = true;
    float previous = 0.0f;
    for (int i = 0; i <= 1000; ++i) {
        const float v = EaseValue(c.ease, static_cast<float>(i) / 1000.0f);
        ASSERT_TRUE(std::isfinite(v)) << "t=" << i / 1000.0f;
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
        // The small slack keeps rounding on flat stretches from counting as a step back.
        if (v < previous - 1e-6f) monotonic = false;
        previous = v;
    }
    // The margin of 1e-4 separates a real overshoot from rounding noise around 0 and 1.
    EXPECT_EQ(lowest < -1e-4f, c.dipsBelowZero) << "lowest " << lowest;
    EXPECT_EQ(highest > 1.0f + 1e-4f, c.risesAboveOne) << "highest " << highest;
    EXPECT_EQ(monotonic, c.monotonic);
}

TEST_P(EaseShape, NameRoundTrips) {
    const EaseCase& c = GetParam();
    EXPECT_EQ(EaseName(c.ease), c.name);
    EXPECT_EQ(EaseFromName(c.name), c.ease);
}

INSTANTIATE_TEST_SUITE_P(AllEases, EaseShape, ::testing::ValuesIn(kEaseCases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(EaseNames, UnknownOrMisspelledNamesAreRejected) {
    // Names must match exactly: case, a trailing space, a prefix or a bare family name each make
    // them unknown.
    for (const char* name : {"", "outback", "OutBack ", "EaseOutBack", "Out-Back", "Quad", "In"}) {
        EXPECT_FALSE(EaseFromName(name).has_value()) << '"' << name << '"';
    }
    // Values outside the enumeration give an empty name, so the lookup must not index a table with
    // them unchecked.
    EXPECT_EQ(EaseName(static_cast<Ease>(999)), "");
    EXPECT_EQ(EaseName(static_cast<Ease>(-1)), "");
}

TEST(EaseFamilies, BackOvershootsByTenPercent) {
    // What the 1.70158 constant (and 1.525 times it for in-out) is chosen for.
    struct Extreme {
        Ease ease;
        float lowest;
        float highest;
    };
    const Extreme cases[] = {
        {Ease::InBack, -0.1f, 1.0f}, {Ease::OutBack, 0.0f, 1.1f}, {Ease::InOutBack, -0.1f, 1.1f}};
    for (const Extreme& c : cases) {
        float lowest = 0.0f;
        float highest = 0.0f;
        // The peak lies between round values of t, so the curve is sampled finely enough to come
        // within 5e-4 of it.
        for (int i = 0; i <= 10000; ++i) {
            const float v = EaseValue(c.ease, static_cast<float>(i) / 10000.0f);
            lowest = std::min(lowest, v);
            highest = std::max(highest, v);
        }
        EXPECT_NEAR(lowest, c.lowest, 5e-4f) << EaseName(c.ease);
        EXPECT_NEAR(highest, c.highest, 5e-4f) << EaseName(c.ease);
    }
}

// The three forms of one family, so that the relations between them can be tested without knowing
// the formula.
struct EasePair {
    Ease in;
    Ease out;
    Ease inOut;
    bool inOutIsHalvedIn;  // Back and Elastic use their own in-out constants
};

TEST(EaseFamilies, OutMirrorsInAndInOutIsSymmetric) {
    const EasePair pairs[] = {
        {Ease::InSine, Ease::OutSine, Ease::InOutSine, true},
        {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, true},
        {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic, true},
        {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart, true},
        {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo, true},
        {Ease::InBack, Ease::OutBack, Ease::InOutBack, false},
        {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic, false},
        {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce, true},
    };
    for (const EasePair& p : pairs) {
        SCOPED_TRACE(std::string(EaseName(p.in)));
        for (float t = 0.05f; t < 1.0f; t += 0.05f) {
            // Out is In turned around. For Quad at t = 0.25 both sides give 1 - 0.75 * 0.75 =
            // 0.4375.
            EXPECT_NEAR(EaseValue(p.out, t), 1.0f - EaseValue(p.in, 1.0f - t), 1e-5f) << t;
            // The in-out curve is unchanged by a half turn about its middle, so its values at t
            // and 1 - t add up to 1.
            EXPECT_NEAR(EaseValue(p.inOut, 1.0f - t), 1.0f - EaseValue(p.inOut, t), 1e-5f) << t;
            if (p.inOutIsHalvedIn && t < 0.5f) {
                // The first half is the In curve at double speed and half height: InOutQuad at
                // 0.25 is InQuad at 0.5 divided by 2, or 0.125.
                EXPECT_NEAR(EaseValue(p.inOut, t), EaseValue(p.in, 2.0f * t) / 2.0f, 1e-5f) << t;
            }
        }
    }
}

// ---- Tween manager -------------------------------------------------------------------------

class TweenTest : public ::testing::Test {
  protected:
    // Steps several equal frames. Passing 0 for scaled while unscaled keeps its default plays a
    // paused game.
    void Frames(int count, float scaled = kFrame, float unscaled = kFrame) {
        for (int i = 0; i < count; ++i) tweens.Update(scaled, unscaled);
    }

    // The callbacks hold a reference to value, so it must outlive every Update or completing Kill
    // that can still reach the tween.
    TweenId FloatTween(float& value, float end, TweenOptions options) {
        return tweens.Float([&value] { return value; }, [&value](float v) { value = v; }, end,
                            std::move(options));
    }

    // GoogleTest builds a new fixture for each test, so no tween or id carries over from one to
    // the next.
    TweenManager tweens;
};

class TweenEndTest : public TweenTest, public ::testing::WithParamInterface<Ease> {};

TEST_P(TweenEndTest, LandsExactlyOnTheEndAndCompletesOnce) {
    // 2 + (0.7 - 2) * 1 is not 0.7 in float, so only an exact end passes.
    float value = 2.0f;
    int sets = 0;
    int completions = 0;
    TweenOptions options;
    options.duration = 0.5f;
    options.ease = GetParam();
    options.onComplete = [&] { ++completions; };
    const TweenId id = tweens.Float([&] { return value; },
                                    [&](float v) {
                                        value = v;
                                        ++sets;
                                    },
                                    0.7f, std::move(options));
    // 0 is the id that means nothing was started.
    ASSERT_NE(id, 0u);
    EXPECT_TRUE(tweens.IsActive(id));

    Frames(15);  // halfway
    // 15 frames are 0.25 s of 0.5 s. The way from 2 to 0.7 is -1.3, so the value is 2 minus 1.3
    // times the eased half.
    EXPECT_NEAR(value, 2.0f - 1.3f * EaseValue(GetParam(), 0.5f), 1e-5f);
    EXPECT_EQ(completions, 0);

    Frames(16);  // past the end
    EXPECT_EQ(value, 0.7f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tweens.IsActive(id));
    EXPECT_EQ(tweens.ActiveCount(), 0u);

    // A finished tween must leave its value alone, so further frames may call neither the setter
    // nor onComplete.
    const int setsAtEnd = sets;
    Frames(30);
    EXPECT_EQ(sets, setsAtEnd);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(value, 0.7f);
}

INSTANTIATE_TEST_SUITE_P(SomeEases, TweenEndTest,
                         ::testing::Values(Ease::Linear, Ease::OutQuad, Ease::InSine, Ease::OutBack,
                                           Ease::InOutElastic, Ease::OutBounce),
                         [](const auto& p) { return std::string(EaseName(p.param)); });

TEST_F(TweenTest, ZeroOrNegativeDurationJumpsToTheEndOnTheFirstUpdate) {
    // NaN is neither above nor below zero, yet it has to behave like a zero duration and not leave
    // the tween running forever.
    for (float duration : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        float value = 2.0f;
        int completions = 0;
        TweenOptions options;
        options.duration = duration;
        options.onComplete = [&] { ++completions; };
        const TweenId id = FloatTween(value, 7.0f, std::move(options));
        // Starting a tween does not call the setter, not even for a duration of zero.
        EXPECT_EQ(value, 2.0f) << "nothing happens before the first Update";
        tweens.Update(kFrame, kFrame);
        EXPECT_EQ(value, 7.0f) << duration;
        EXPECT_EQ(completions, 1);
        EXPECT_FALSE(tweens.IsActive(id));
    }
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
    float value = 0.0f;
    int sets = 0;
    TweenOptions options;
    options.duration = 1.0f;
    options.delay = 0.5f;
    options.ease = Ease::Linear;
    const TweenId id = tweens.Float([&] { return value; },
                                    [&](float v) {
                                        value = v;
                                        ++sets;
                                    },
                                    10.0f, std::move(options));
    // Half of the delay has passed. The setter must stay silent, but the waiting tween already
    // counts as active.
    tweens.Update(0.25f, 0.25f);
    EXPECT_EQ(sets, 0);
    EXPECT_TRUE(tweens.IsActive(id));

    value = 5.0f;  // moved by someone else during the delay
    // The delay ends 0.25 s into this frame; the rest of the frame already counts.
    tweens.Update(0.5f, 0.5f);
    // The start is the 5 found when the delay ended, not the 0 from when the tween was created. A
    // quarter of the way from 5 to 10 gives 6.25.
    EXPECT_NEAR(value, 5.0f + 5.0f * 0.25f, 1e-4f);
    // 0.25 + 0.75 is exactly 1 in float, so no extra frame is needed to reach the end.
    tweens.Update(0.75f, 0.75f);
    EXPECT_EQ(value, 10.0f);
    EXPECT_FALSE(tweens.IsActive(id));
}

TEST_F(TweenTest, UnscaledRunsAtTimeScaleZeroWhileScaledIsFrozen) {
    float scaledValue = 0.0f;
    float unscaledValue = 0.0f;
    TweenOptions scaled;
    scaled.duration = 1.0f;
    scaled.ease = Ease::Linear;
    TweenOptions unscaled = scaled;
    unscaled.unscaled = true;
    const TweenId scaledId = FloatTween(scaledValue, 1.0f, scaled);
    const TweenId unscaledId = FloatTween(unscaledValue, 1.0f, unscaled);

    // 30 frames with no scaled time: the unscaled tween gets half way and the other does not move.
    Frames(30, 0.0f, kFrame);
    EXPECT_NEAR(unscaledValue, 0.5f, 1e-4f);
    EXPECT_EQ(scaledValue, 0.0f);
    EXPECT_TRUE(tweens.IsActive(scaledId));

    Frames(31, 0.0f, kFrame);
    EXPECT_EQ(unscaledValue, 1.0f);
    EXPECT_FALSE(tweens.IsActive(unscaledId));
    EXPECT_EQ(scaledValue, 0.0f);

    // The scaled tween resumes from where it stood. If it had counted the paused second, it would
    // be finished here.
    Frames(30, kFrame, kFrame);  // time scale back to 1
    EXPECT_NEAR(scaledValue, 0.5f, 1e-4f);
}

TEST_F(TweenTest, ScaledDelayDoesNotRunOutWhileFrozen) {
    float value = 0.0f;
    TweenOptions options;
    // With no duration the value jumps as soon as the delay is over, so it shows directly whether
    // the delay ran out.
    options.duration = 0.0f;
    options.delay = 0.1f;
    FloatTween(value, 1.0f, std::move(options));
    Frames(100, 0.0f, kFrame);
    EXPECT_EQ(value, 0.0f);
    // Six frames add up to about 0.1 s, right at the delay, so a seventh puts it clearly past.
    Frames(7);
    EXPECT_EQ(value, 1.0f);
}

TEST_F(TweenTest, BadFrameTimesCountAsZero) {
    float value = 0.0f;
    TweenOptions options;
    options.duration = 1.0f;
    options.ease = Ease::Linear;
    const TweenId id = FloatTween(value, 1.0f, std::move(options));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Negative, NaN and infinite steps all count as no time. An infinite step accepted as it is
    // would finish the tween at once.
    for (float dt : {-1.0f, nan, inf, -inf}) tweens.Update(dt, dt);
    EXPECT_EQ(value, 0.0f);
    EXPECT_TRUE(tweens.IsActive(id));
}

// Crosses two choices: whether Kill also completes the tween, and whether it comes during the
// delay or while the value is moving.
struct KillCase {
    const char* label;
    bool complete;
    bool duringDelay;
};

void PrintTo(const KillCase& c, std::ostream* os) {
    *os << c.label;
}

class TweenKillTest : public TweenTest, public ::testing::WithParamInterface<KillCase> {};

TEST_P(TweenKillTest, StopsWhereItIsOrJumpsToTheEnd) {
    const KillCase& c = GetParam();
    float value = 1.0f;
    int completions = 0;
    TweenOptions options;
    options.duration = 1.0f;
    // The 30 frames below last about 0.5 s, so with a delay of 1 s the tween is still waiting when
    // it is killed.
    options.delay = c.duringDelay ? 1.0f : 0.0f;
    options.ease = Ease::Linear;
    options.onComplete = [&] { ++completions; };
    const TweenId id = FloatTween(value, 3.0f, std::move(options));
    Frames(30);
    const float before = value;

    EXPECT_TRUE(tweens.Kill(id, c.complete));
    EXPECT_FALSE(tweens.IsActive(id));
    EXPECT_EQ(tweens.ActiveCount(), 0u);
    // Without completion the value stays put: near 2 when running, half way from 1 to 3, or 1 when
    // still in the delay. With completion it goes to 3 and onComplete runs, even in the delay.
    EXPECT_EQ(value, c.complete ? 3.0f : before);
    EXPECT_EQ(completions, c.complete ? 1 : 0);

    EXPECT_FALSE(tweens.Kill(id, true)) << "a second kill finds nothing";
    // Two seconds cover the whole delay and duration, so a tween that was only hidden would show
    // up by moving the value.
    Frames(120);
    EXPECT_EQ(value, c.complete ? 3.0f : before);
    EXPECT_EQ(completions, c.complete ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Kills, TweenKillTest,
                         ::testing::Values(KillCase{"Stop", false, false},
                                           KillCase{"Complete", true, false},
                                           KillCase{"StopInDelay", false, true},
                                           KillCase{"CompleteInDelay", true, true}),
                         [](const auto& p) { return std::string(p.param.label); });

// Ids that were never handed out, 0 included, are refused with false.
TEST_F(TweenTest, KillOfUnknownIdsFails) {
    EXPECT_FALSE(tweens.Kill(0));
    EXPECT_FALSE(tweens.Kill(12345, true));
    EXPECT_FALSE(tweens.IsActive(0));
}

TEST_F(TweenTest, KillTargetKillsOnlyThatTargetsTweens) {
    // Both targets hold the same number on purpose: a target is told apart by its address, not by
    // its contents.
    const int doorA = 0;
    const int doorB = 0;
    float a1 = 0.0f;
    float a2 = 0.0f;
    float b = 0.0f;
    int completions = 0;
    TweenOptions options;
    options.duration = 1.0f;
    options.ease = Ease::Linear;
    options.onComplete = [&] { ++completions; };
    options.target = &doorA;
    // The options are passed as a copy, so changing the target below affects only tweens started
    // later.
    FloatTween(a1, 1.0f, options);
    FloatTween(a2, 2.0f, options);
    options.target = &doorB;
    const TweenId bId = FloatTween(b, 1.0f, options);
    Frames(6);

    // A null target kills none of the running tweens and must not act as a wildcard.
    EXPECT_EQ(tweens.KillTarget(nullptr), 0);
    // The result is the number of tweens ended. Completing them also runs each one's onComplete,
    // hence 2 completions.
    EXPECT_EQ(tweens.KillTarget(&doorA, true), 2);
    EXPECT_EQ(a1, 1.0f);
    EXPECT_EQ(a2, 2.0f);
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(tweens.ActiveCount(), 1u);
    EXPECT_TRUE(tweens.IsActive(bId));
    EXPECT_EQ(tweens.KillTarget(&doorA), 0);

    const float bBefore = b;
    Frames(6);
    EXPECT_GT(b, bBefore);
    EXPECT_EQ(tweens.KillTarget(&doorB), 1);
    // This kill did not ask for completion, so the count stays at 2.
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, KillTargetSkipsTweensItsCallbacksEndedAndKeepsOnesTheyStart) {
    const int coin = 0;
    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;
    int bCompletions = 0;
    TweenId bId = 0;
    TweenId cId = 0;
    TweenOptions options;
    options.duration = 1.0f;
    options.target = &coin;
    // Copied before onComplete is set below, so b gets its own callback and not the one that kills
    // it.
    TweenOptions bOptions = options;
    bOptions.onComplete = [&] { ++bCompletions; };
    // The callback refers to options itself, so the tween for c gets the same target and the same
    // onComplete. Should c complete, the callback would run again.
    options.onComplete = [&] {
        EXPECT_TRUE(tweens.Kill(bId));
        cId = FloatTween(c, 1.0f, options);
    };
    FloatTween(a, 1.0f, options);
    bId = FloatTween(b, 1.0f, bOptions);

    // Completing a kills b and starts c, both on the same target. Only a counts: b was ended by
    // the callback and not by this call, and c started too late to be taken.
    EXPECT_EQ(tweens.KillTarget(&coin, true), 1);
    EXPECT_EQ(bCompletions, 0);
    // b is killed without completion and before any Update, so it never leaves 0.
    EXPECT_EQ(b, 0.0f);
    EXPECT_TRUE(tweens.IsActive(cId));
    EXPECT_EQ(tweens.ActiveCount(), 1u);
}

// ---- Callbacks that change the tween set while it runs --------------------------------------

TEST_F(TweenTest, SetterKillsALaterTweenAndStartsANewOne) {
    float first = 0.0f;
    float second = 0.0f;
    float third = 0.0f;
    int secondSets = 0;
    int thirdSets = 0;
    TweenId secondId = 0;
    TweenId thirdId = 0;
    TweenOptions options;
    options.duration = 1.0f;
    options.ease = Ease::Linear;

    tweens.Float([&] { return first; },
                 [&](float v) {
                     first = v;
                     // The setter runs on each frame, so this guard keeps the kill and the new
                     // start to the first call.
                     if (thirdId != 0) return;
                     // secondId is still 0 when this callback is created but is filled in before
                     // the first Update, and the callback reads it by reference.
                     EXPECT_TRUE(tweens.Kill(secondId));
                     thirdId = tweens.Float([&] { return third; },
                                            [&](float t) {
                                                third = t;
                                                ++thirdSets;
                                            },
                                            1.0f, options);
                 },
                 1.0f, options);
    secondId = tweens.Float([&] { return second; },
                            [&](float v) {
                                second = v;
                                ++secondSets;
                            },
                            1.0f, options);

    // Tweens run in the order they were started, so the first one's setter acts before the second
    // has had its turn in this frame.
    tweens.Update(kFrame, kFrame);
    EXPECT_EQ(secondSets, 0) << "killed before its turn in the same frame";
    EXPECT_NE(thirdId, 0u);
    EXPECT_TRUE(tweens.IsActive(thirdId));
    EXPECT_EQ(thirdSets, 0) << "a tween started during Update first runs on the next one";
    // The first and the third are left.
    EXPECT_EQ(tweens.ActiveCount(), 2u);

    tweens.Update(kFrame, kFrame);
    EXPECT_EQ(thirdSets, 1);
    EXPECT_EQ(secondSets, 0);
}

TEST_F(TweenTest, TweenKillsItselfFromItsOwnSetter) {
    for (bool complete : {false, true}) {
        float value = 0.0f;
        int sets = 0;
        int completions = 0;
        TweenId id = 0;
        TweenOptions options;
        options.duration = 1.0f;
        options.ease = Ease::Linear;
        options.onComplete = [&] {
            ++completions;
            // The tween counts as finished before its callback runs, so a kill from inside it
            // cannot complete it a second time.
            EXPECT_FALSE(tweens.Kill(id, true)) << "already finished inside its onComplete";
        };
        id = tweens.Float([&] { return value; },
                          [&](float v) {
                              value = v;
                              ++sets;
                              // A completing Kill calls the setter again with the end value.
                              // Testing for exactly 3 keeps that nested call, where sets is 4,
                              // from killing again.
                              if (sets == 3) {
                                  EXPECT_TRUE(tweens.Kill(id, complete));
                              }
                          },
                          4.0f, std::move(options));
        Frames(60);
        // The completing kill adds one setter call for the end value and a plain kill adds none.
        // After either, the remaining frames must not touch the value.
        EXPECT_EQ(sets, complete ? 4 : 3) << complete;
        EXPECT_EQ(completions, complete ? 1 : 0);
        if (complete) {
            EXPECT_EQ(value, 4.0f);
        }
        EXPECT_FALSE(tweens.IsActive(id));
    }
}

TEST_F(TweenTest, OnCompleteChainsTweensAndKillsTargets) {
    const int crate = 0;
    float a = 0.0f;
    float b = 0.0f;
    float chained = 0.0f;
    int chainedSets = 0;
    TweenId chainedId = 0;
    TweenOptions options;
    options.duration = 0.1f;
    options.ease = Ease::Linear;

    // Copied before onComplete is set, so the long tween has no callback of its own.
    TweenOptions longOne = options;
    longOne.duration = 10.0f;
    longOne.target = &crate;
    const TweenId victim = FloatTween(b, 1.0f, longOne);

    options.onComplete = [&] {
        // This kills another tween in the middle of Update. The victim was started earlier, so the
        // manager has already stepped it in this frame.
        EXPECT_EQ(tweens.KillTarget(&crate), 1);
        TweenOptions next;
        next.duration = 0.1f;
        chainedId = tweens.Float([&] { return chained; },
                                 [&](float v) {
                                     chained = v;
                                     ++chainedSets;
                                 },
                                 5.0f, next);
    };
    const TweenId first = FloatTween(a, 1.0f, options);

    // 5 frames are about 0.083 s, still short of 0.1 s; the sixth ends the tween.
    Frames(5);
    EXPECT_TRUE(tweens.IsActive(first));
    tweens.Update(kFrame, kFrame);  // first ends here
    EXPECT_FALSE(tweens.IsActive(first));
    EXPECT_FALSE(tweens.IsActive(victim));
    EXPECT_TRUE(tweens.IsActive(chainedId));
    // The chained tween exists but has not been stepped, because tweens started during an Update
    // wait for the next one.
    EXPECT_EQ(chainedSets, 0);
    EXPECT_EQ(tweens.ActiveCount(), 1u);

    // 7 frames are about 0.117 s, enough to finish the chained tween of 0.1 s.
    Frames(7);
    EXPECT_EQ(chained, 5.0f);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, KillOutsideUpdateWhoseOnCompleteStartsAndKillsTweens) {
    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;
    TweenOptions options;
    options.duration = 1.0f;
    // b copies the options before the callback is added, so completing it does not call back.
    const TweenId bId = FloatTween(b, 1.0f, options);
    TweenId cId = 0;
    options.onComplete = [&] {
        // A completing Kill runs inside another one, and a new tween starts before the outer call
        // returns. The manager must not rely on its storage standing still across a callback.
        EXPECT_TRUE(tweens.Kill(bId, true));
        cId = FloatTween(c, 1.0f, TweenOptions{});
    };
    const TweenId aId = FloatTween(a, 1.0f, options);

    EXPECT_TRUE(tweens.Kill(aId, true));
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_TRUE(tweens.IsActive(cId));
    EXPECT_EQ(tweens.ActiveCount(), 1u);
    tweens.Update(kFrame, kFrame);
    // Default options let c finish on its first Update.
    EXPECT_EQ(c, 1.0f);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, UpdateFromInsideACallbackIsIgnored) {
    float value = 0.0f;
    int sets = 0;
    TweenOptions options;
    options.duration = 1.0f;
    options.ease = Ease::Linear;
    tweens.Float([&] { return value; },
                 [&](float v) {
                     value = v;
                     ++sets;
                     // Stepping from a callback would re-enter the loop that is calling it, so the
                     // inner call does nothing. Were its 0.5 s counted, the value would be far
                     // beyond 3 frames.
                     tweens.Update(0.5f, 0.5f);
                 },
                 1.0f, std::move(options));
    Frames(3);
    EXPECT_EQ(sets, 3);
    // Three frames give 3/60 = 0.05, the time of the outer calls alone.
    EXPECT_NEAR(value, 3 * kFrame, 1e-5f);
}

TEST_F(TweenTest, ManyTweensStartedDuringUpdateDoNotDisturbTheLoop) {
    // Enough new tweens to force the storage to grow while the frame is being stepped.
    float sink = 0.0f;
    int spawned = 0;
    TweenOptions options;
    options.duration = 0.05f;
    // Endless looping keeps the spawning tween alive, so it is the one still active at the end.
    options.loops = -1;
    options.ease = Ease::Linear;
    tweens.Custom(
        [&](float) {
            // At 64 per call, 512 is reached on the eighth frame. The ninth completes the last
            // batch, so 10 frames are enough.
            for (int i = 0; i < 64 && spawned < 512; ++i, ++spawned) {
                FloatTween(sink, 1.0f, TweenOptions{});
            }
        },
        options);
    Frames(10);
    EXPECT_EQ(spawned, 512);
    EXPECT_EQ(tweens.ActiveCount(), 1u) << "the zero-length ones have completed";
}

// ---- Rotation, vectors, loops ---------------------------------------------------------------

float YawDegrees(const glm::quat& q) {
    // Turns the +Z axis and reads its heading in the XZ plane, which undoes Yaw below: a yaw of 90
    // degrees takes +Z to +X, and atan2(1, 0) is 90 degrees.
    const glm::vec3 forward = q * glm::vec3(0.0f, 0.0f, 1.0f);
    return glm::degrees(std::atan2(forward.x, forward.z));
}

glm::quat Yaw(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f));
}

// A start and end heading with the path expected between them. expectedTurn is the whole angle
// travelled, so going from 350 to 10 degrees the long way would show 340 instead of 20.
struct TurnCase {
    const char* label;
    float from;
    float to;
    bool flipEndSign;  // -q is the same rotation as q
    float expectedTurn;
    float midYaw;  // signed, in (-180, 180]
};

void PrintTo(const TurnCase& c, std::ostream* os) {
    *os << c.label;
}

class RotationTest : public TweenTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(RotationTest, TurnsTheShortestWay) {
    const TurnCase& c = GetParam();
    glm::quat rotation = Yaw(c.from);
    // Negating all four parts leaves the rotation the same, but a plain interpolation towards it
    // would go the long way round.
    const glm::quat end = c.flipEndSign ? -Yaw(c.to) : Yaw(c.to);
    TweenOptions options;
    options.duration = 1.0f;
    options.ease = Ease::Linear;
    tweens.Rotation([&] { return rotation; }, [&](glm::quat q) { rotation = q; }, end,
                    std::move(options));

    float turned = 0.0f;
    glm::quat previous = rotation;
    // 60 frames make up the duration and one more guards against the sum falling short.
    for (int frame = 1; frame <= 61; ++frame) {
        tweens.Update(kFrame, kFrame);
        EXPECT_NEAR(glm::length(rotation), 1.0f, 1e-4f);
        // The rotation from the last frame to this one. Adding up these angles measures the path
        // really taken, which the end value alone would not show.
        turned += glm::degrees(glm::angle(rotation * glm::inverse(previous)));
        previous = rotation;
        if (frame == 30) {
            // remainder wraps the difference into -180 to 180, so headings of 180 and -180 degrees
            // count as equal. The Across180 case needs this.
            const float delta = std::remainder(YawDegrees(rotation) - c.midYaw, 360.0f);
            EXPECT_NEAR(delta, 0.0f, 0.05f) << "halfway yaw " << YawDegrees(rotation);
        }
    }
    EXPECT_NEAR(turned, c.expectedTurn, 0.1f);
    // Compared part by part because the final value must be the given quaternion itself, with its
    // sign, and not just the same rotation.
    EXPECT_EQ(rotation.w, end.w);
    EXPECT_EQ(rotation.x, end.x);
    EXPECT_EQ(rotation.y, end.y);
    EXPECT_EQ(rotation.z, end.z);
}

INSTANTIATE_TEST_SUITE_P(
    Turns, RotationTest,
    ::testing::Values(TurnCase{"Across0From350", 350.0f, 10.0f, false, 20.0f, 0.0f},
                      TurnCase{"Across0From10", 10.0f, 350.0f, false, 20.0f, 0.0f},
                      TurnCase{"Across180", -170.0f, 170.0f, false, 20.0f, 180.0f},
                      TurnCase{"NegatedEnd", 30.0f, 90.0f, true, 60.0f, 60.0f},
                      TurnCase{"SameRotationOtherSign", 45.0f, 45.0f, true, 0.0f, 45.0f}),
    [](const auto& p) { return std::string(p.param.label); });

TEST_F(TweenTest, Vec3MovesAlongTheLine) {
    glm::vec3 position(1.0f, 2.0f, 3.0f);
    TweenOptions options;
    options.duration = 1.0f;
    options.ease = Ease::Linear;
    tweens.Vec3([&] { return position; }, [&](glm::vec3 p) { position = p; },
                glm::vec3(3.0f, -2.0f, 3.5f), std::move(options));
    Frames(30);
    // Each component moves on its own: half way, x goes from 1 to 2, y from 2 to 0 and z from 3 to
    // 3.25.
    EXPECT_NEAR(position.x, 2.0f, 1e-4f);
    EXPECT_NEAR(position.y, 0.0f, 1e-4f);
    EXPECT_NEAR(position.z, 3.25f, 1e-4f);
    Frames(31);
    EXPECT_EQ(position, glm::vec3(3.0f, -2.0f, 3.5f));
}

TEST_F(TweenTest, EmptyAccessorsStartNothing) {
    float value = 0.0f;
    // A missing getter or setter is refused with id 0 at the start, so no later Update can call an
    // empty function.
    EXPECT_EQ(tweens.Float(
                  {}, [&](float v) { value = v; }, 1.0f, TweenOptions{}),
              0u);
    EXPECT_EQ(tweens.Float([&] { return value; }, {}, 1.0f, TweenOptions{}), 0u);
    EXPECT_EQ(tweens.Vec3({}, {}, glm::vec3(1.0f), TweenOptions{}), 0u);
    EXPECT_EQ(tweens.Rotation({}, {}, glm::quat(1, 0, 0, 0), TweenOptions{}), 0u);
    EXPECT_EQ(tweens.Custom({}, TweenOptions{}), 0u);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
    tweens.Update(kFrame, kFrame);
}

TEST_F(TweenTest, IdsAreUniqueAndNeverZero) {
    std::set<TweenId> ids;
    float value = 0.0f;
    // No Update runs here, so all 100 tweens are alive together and the set would shrink if two
    // shared an id.
    for (int i = 0; i < 100; ++i) ids.insert(FloatTween(value, 1.0f, TweenOptions{}));
    EXPECT_EQ(ids.size(), 100u);
    EXPECT_EQ(ids.count(0), 0u);
}

// The value after each second of a 1-second Linear tween from 0 to 1.
struct LoopCase {
    const char* label;
    int loops;
    LoopType type;
    float atHalfSecond;
    float atOneAndAQuarter;
    float finalValue;
    // Equals the number of loops, as each pass lasts one second.
    int completesAfterSeconds;
};

void PrintTo(const LoopCase& c, std::ostream* os) {
    *os << c.label;
}

class LoopTest : public TweenTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(LoopTest, LoopsRestartOrRunBack) {
    const LoopCase& c = GetParam();
    float value = 0.0f;
    int completions = 0;
    TweenOptions options;
    options.duration = 1.0f;
    options.ease = Ease::Linear;
    options.loops = c.loops;
    options.loopType = c.type;
    options.onComplete = [&] { ++completions; };
    const TweenId id = FloatTween(value, 1.0f, std::move(options));

    tweens.Update(0.5f, 0.5f);
    EXPECT_NEAR(value, c.atHalfSecond, 1e-5f);
    tweens.Update(0.75f, 0.75f);
    // 1.25 s is a quarter into the second pass. Restart is back at 0.25, while Yoyo is on its way
    // down from 1 and stands at 0.75.
    EXPECT_NEAR(value, c.atOneAndAQuarter, 1e-5f);
    // Brings the total to 0.01 s before the end, for example 1.25 + 1.74 = 2.99 of 3 s, and the
    // next step goes 0.01 s past it. The unscaled time is 0 because this tween does not use it.
    tweens.Update(c.completesAfterSeconds - 1.25f - 0.01f, 0.0f);
    EXPECT_TRUE(tweens.IsActive(id));
    EXPECT_EQ(completions, 0);
    tweens.Update(0.02f, 0.0f);
    EXPECT_FALSE(tweens.IsActive(id));
    EXPECT_EQ(completions, 1);
    // An even number of Yoyo passes ends back at the start, so YoyoTwo finishes on 0 and not on
    // the tween's end value.
    EXPECT_EQ(value, c.finalValue);
}

INSTANTIATE_TEST_SUITE_P(
    Loops, LoopTest,
    ::testing::Values(LoopCase{"RestartThree", 3, LoopType::Restart, 0.5f, 0.25f, 1.0f, 3},
                      LoopCase{"YoyoTwo", 2, LoopType::Yoyo, 0.5f, 0.75f, 0.0f, 2},
                      LoopCase{"YoyoThree", 3, LoopType::Yoyo, 0.5f, 0.75f, 1.0f, 3}),
    [](const auto& p) { return std::string(p.param.label); });

TEST_F(TweenTest, ZeroLoopsCountAsOne) {
    float value = 0.0f;
    TweenOptions options;
    options.duration = 1.0f;
    // Zero passes would leave the value nowhere to end, so it runs once. With Yoyo a single pass
    // ends at 1.
    options.loops = 0;
    options.loopType = LoopType::Yoyo;
    const TweenId id = FloatTween(value, 1.0f, std::move(options));
    tweens.Update(0.99f, 0.99f);
    EXPECT_TRUE(tweens.IsActive(id));
    tweens.Update(0.02f, 0.02f);
    EXPECT_FALSE(tweens.IsActive(id));
    EXPECT_EQ(value, 1.0f);
}

TEST_F(TweenTest, YoyoMirrorsTheEaseOnTheWayBack) {
    float value = 0.0f;
    TweenOptions options;
    options.duration = 1.0f;
    options.ease = Ease::OutQuad;
    options.loops = 2;
    options.loopType = LoopType::Yoyo;
    FloatTween(value, 1.0f, std::move(options));
    tweens.Update(1.25f, 1.25f);
    // A quarter of the way back the curve is read at 0.75, giving 0.9375. Easing the return as a
    // fresh OutQuad from 1 to 0 would give 1 - 0.4375 = 0.5625 instead.
    EXPECT_NEAR(value, EaseValue(Ease::OutQuad, 0.75f), 1e-5f);
}

TEST_F(TweenTest, ForeverLoopsUntilKilledAndSurvivesHugeFrames) {
    for (LoopType type : {LoopType::Restart, LoopType::Yoyo}) {
        float value = 0.0f;
        int completions = 0;
        TweenOptions options;
        options.duration = 0.25f;
        options.ease = Ease::Linear;
        options.loops = -1;
        options.loopType = type;
        options.onComplete = [&] { ++completions; };
        const TweenId id = FloatTween(value, 2.0f, std::move(options));
        // 600 frames are about 10 s, or 40 passes, and none of them may count as a completion.
        Frames(600);
        // This many passes do not fit in any integer type, so the position in the loop must be
        // found without a plain conversion of the pass count.
        tweens.Update(1e30f, 1e30f);
        tweens.Update(0.125f, 0.125f);
        EXPECT_TRUE(tweens.IsActive(id));
        // After such a step the exact phase is lost to rounding, so only the range is checked.
        EXPECT_GE(value, 0.0f);
        EXPECT_LE(value, 2.0f);
        EXPECT_EQ(completions, 0);
        // A completing kill is the one way an endless tween reaches onComplete. It lands on the
        // end value for Yoyo too, whichever way the tween was going.
        EXPECT_TRUE(tweens.Kill(id, true));
        EXPECT_EQ(value, 2.0f);
        EXPECT_EQ(completions, 1);
    }
}

TEST_F(TweenTest, OneBigFrameFinishesAllLoops) {
    float value = 0.0f;
    int completions = 0;
    TweenOptions options;
    options.duration = 0.5f;
    options.loops = 5;
    options.onComplete = [&] { ++completions; };
    FloatTween(value, 3.0f, std::move(options));
    // 100 s is far more than the 2.5 s of all five passes. The surplus is dropped, and onComplete
    // runs once for the tween, not once per pass.
    tweens.Update(100.0f, 100.0f);
    EXPECT_EQ(value, 3.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

}  // namespace
}  // namespace vk
