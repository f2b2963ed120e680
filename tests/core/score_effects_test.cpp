/*
 * Follows the flying icons and amount texts of the score from launch to destruction. The score
 * makes each effect under a canvas, its flags choose where it flies, and StepSeconds drives the
 * sequence: scale up until 0.3 s, rise until 0.6 s, fly until 1.6 s, shrink until 1.8 s. Effects
 * remove themselves, so a test keeps an object's id and looks it up again instead of touching the
 * object after that time.
 */
#include <gtest/gtest.h>

#include "platform/ui/ui_layout.h"
#include "score_test_scene.h"

namespace vk {
namespace {

using scoretest::BankScene;

// Resolves the layout to screen coordinates, so an icon and a target with different parents can be
// compared directly.
Vec3 Centre(const GameObject& o) {
    const ScreenRect r = ResolveRect(o, kCanvasWidth, kCanvasHeight);
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f, 0.0f};
}

TEST(ScoreEffects, AnIconPopsHopsFliesToItsTargetShrinksAndIsGone) {
    BankScene b;
    b.Build({});
    b.score->AddPoints(10);
    ASSERT_EQ(b.EffectsUnder(b.canvas).size(), 1u);
    CoinAnimator* icon = b.EffectsUnder(b.canvas)[0];
    GameObject& o = icon->gameObject();
    // Kept because the object is gone by the end, when the reference `o` may no longer be used.
    const std::uint64_t id = o.id();
    EXPECT_TRUE(o.activeSelf());
    EXPECT_EQ(o.transform().parent(), &b.canvas->transform()) << "made under its canvas";
    EXPECT_FLOAT_EQ(o.transform().localScale().x, 0.0f) << "starts from nothing";
    const Vec3 start = Centre(o);

    b.StepSeconds(0.2f);
    EXPECT_GT(o.transform().localScale().x, 1.0f) << "out-back overshoots on its way up";
    b.StepSeconds(0.1f);
    EXPECT_NEAR(o.transform().localScale().x, 1.0f, 1e-3f) << "scaled up over 0.3 s";
    EXPECT_NEAR(Centre(o).y, start.y, 1e-3f);
    b.StepSeconds(0.3f);
    // Screen y grows downwards, so a rise makes it smaller.
    EXPECT_NEAR(Centre(o).y, start.y - icon->jumpHeight, 1e-3f) << "rose, upwards on screen";
    b.StepSeconds(0.5f);
    // The share of the horizontal way covered at 1.1 s, halfway through the one-second flight: 0.5
    // squared is 0.25.
    const float part = (Centre(o).x - start.x) / (Centre(*b.cashTarget).x - start.x);
    EXPECT_NEAR(part, 0.25f, 0.02f) << "in-quad: a quarter of the way at half time";
    b.StepSeconds(0.5f);
    EXPECT_NEAR(Centre(o).x, Centre(*b.cashTarget).x, 1e-2f);
    EXPECT_NEAR(Centre(o).y, Centre(*b.cashTarget).y, 1e-2f);
    EXPECT_NEAR(o.transform().localScale().x, 1.0f, 1e-3f);
    b.StepSeconds(0.1f);
    EXPECT_NE(b.scene->FindById(id), nullptr) << "still shrinking";
    b.StepSeconds(0.15f);
    EXPECT_EQ(b.scene->FindById(id), nullptr) << "destroyed when the sequence ends (1.8 s)";
    EXPECT_TRUE(b.EffectsUnder(b.canvas).empty());
    EXPECT_TRUE(b.EffectsUnder(b.cashCanvas).empty()) << "the gain amount is gone too";
}

TEST(ScoreEffects, TheFlagsChooseTheTargetInTheirOrder) {
    BankScene b;
    b.Build({});
    GameObject* plus = b.diamondTarget;
    GameObject* minus = b.minusTarget;
    GameObject* cashT = b.cashTarget;
    GameObject* level = b.levelTarget;
    GameObject& other = b.Widget("Other", nullptr, 5, 5);
    b.scene->Awaken(other);
    struct Case {
        const char* flags;
        GameObject* want;
    };
    // Each row with several flags sets neighbours in the order of precedence, and the earlier one
    // must win. With no flag at all, the general target is used.
    for (const Case c :
         {Case{"Diamond_Add Diamond_Minus cash", plus}, Case{"Diamond_Minus Amount_Minus", minus},
          Case{"Amount_Minus ObjectiveBonus", minus}, Case{"ObjectiveBonus cash", level},
          Case{"cash Levelup", cashT}, Case{"Levelup LevelPoints", level},
          Case{"LevelPoints", nullptr}, Case{"", &other}}) {
        GameObject& host = b.scene->CreateObject("Host");
        auto& a = host.AddComponent<CoinAnimator>();
        a.DiamondPlusPos = plus;
        a.DiamondMinusPos = minus;
        a.targetMinusPos = minus;
        a.btargetBonusPos = level;
        a.targetCashPos = cashT;
        a.LevelBarPos = level;
        a.targetUIPosition = &other;
        const std::string flags = c.flags;
        for (const char* f : {"Diamond_Add", "Diamond_Minus", "Amount_Minus", "ObjectiveBonus",
                              "cash", "Levelup", "LevelPoints"}) {
            // A substring search is enough because none of the seven names contains another. Flags
            // not listed are explicitly set to false.
            const bool on = flags.find(f) != std::string::npos;
            ASSERT_TRUE(a.Type().FindField(f)->set(a, Value(on))) << f;
        }
        // No level bar in this build: LevelPoints has nowhere to fly.
        EXPECT_EQ(a.ChooseTarget(), c.want) << c.flags;
    }
}

TEST(ScoreEffects, AmountsReadPlusOrMinusByKindOnTheirOwnCanvas) {
    BankScene b;
    b.Build({});
    struct Case {
        std::function<void()> launch;
        GameObject* canvas;
        const char* text;
    };
    const Case cases[] = {
        {[&] { b.score->AddBonus(75); }, b.cashCanvas, "+75"},
        {[&] { b.score->SubBonus(75); }, b.cashCanvas, "-75"},
        {[&] { b.score->AddDiamond_text(2); }, b.diamondCanvas, "+2"},
        {[&] { b.score->SubDiamond_text(2); }, b.diamondCanvas, "-2"},
        {[&] { b.score->LevelUp_text(); }, b.levelCanvas, "+1"},
        {[&] { b.score->AddBonus(12.5f); }, b.cashCanvas, "+12.5"},
    };
    for (const Case& c : cases) {
        c.launch();
        const auto made = b.EffectsUnder(c.canvas);
        ASSERT_EQ(made.size(), 1u) << c.text;
        EXPECT_EQ(made[0]->BonusText->text, c.text);
        // Two seconds outlast the flight, so the canvas is empty again before the next row expects
        // exactly one effect on it; three rows share the cash canvas.
        b.StepSeconds(2.0f);
        EXPECT_TRUE(b.EffectsUnder(c.canvas).empty()) << c.text << " is destroyed after its flight";
    }
    EXPECT_TRUE(b.EffectsUnder(b.canvas).empty()) << "the amount effects launch no icons";
}

TEST(ScoreEffects, AnIconWhoseTargetIsDestroyedInFlightStillEndsOnTime) {
    BankScene b;
    b.Build({});
    b.score->AddPoints(10);
    const std::uint64_t id = b.EffectsUnder(b.canvas)[0]->gameObject().id();
    // The icon is only just launched here, so it runs its whole sequence without a target and must
    // still be gone by 1.9 s, after the usual 1.8 s end.
    b.scene->Destroy(*b.cashTarget);
    b.StepSeconds(1.9f);
    EXPECT_EQ(b.scene->FindById(id), nullptr);
}

}  // namespace
}  // namespace vk
