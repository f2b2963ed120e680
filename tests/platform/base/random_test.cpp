/*
 * Checks the seeded random source: equal seeds repeat the same draws, integer ranges leave out
 * their upper bound, and float ranges may touch both ends. The seeds are fixed, so these
 * statistical checks give the same result on each run.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/base/random.h"

namespace vk {
namespace {

TEST(Random, TheSameSeedReplaysTheSameDrawsAndAnotherSeedDoesNot) {
    Random a(42);
    Random b(42);
    Random c(43);
    std::vector<int> da;
    std::vector<int> db;
    std::vector<int> dc;
    for (int i = 0; i < 100; ++i) {
        da.push_back(a.Range(0, 1000));
        db.push_back(b.Range(0, 1000));
        dc.push_back(c.Range(0, 1000));
    }
    EXPECT_EQ(da, db);
    EXPECT_NE(da, dc);
}

TEST(Random, IntegerRangesExcludeTheUpperBoundAndCoverTheRest) {
    Random r(7);
    struct Case {
        int min;
        int max;
    };
    // The widest range has 10 values, so 2000 draws are ample to hit each one. Case{5, 6} can only
    // give 5, and max - min is the number of values expected.
    for (const Case c : {Case{0, 3}, Case{-2, 2}, Case{5, 6}, Case{0, 10}}) {
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            const int v = r.Range(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.max);
            seen.insert(v);
        }
        EXPECT_EQ(static_cast<int>(seen.size()), c.max - c.min);
    }
    EXPECT_EQ(r.Range(4, 4), 4) << "an empty range yields its lower bound";
    EXPECT_EQ(r.Range(4, 1), 4);
}

TEST(Random, FloatRangesStayWithinBothBounds) {
    Random r(9);
    // Both start at the opposite end, so the first draws pull them in and the final checks show
    // that Value comes close to 0 and to 1.
    float lo = 1.0f;
    float hi = 0.0f;
    for (int i = 0; i < 20000; ++i) {
        const float v = r.Range(2.0f, 3.0f);
        ASSERT_GE(v, 2.0f);
        ASSERT_LE(v, 3.0f);
        const float u = r.Value();
        lo = std::min(lo, u);
        hi = std::max(hi, u);
    }
    EXPECT_LT(lo, 0.001f);
    EXPECT_GT(hi, 0.999f);
    EXPECT_EQ(r.Range(5.0f, 5.0f), 5.0f);
}

}  // namespace
}  // namespace vk
