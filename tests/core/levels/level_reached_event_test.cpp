// A completed level is told to the scene once, with the level reached.
#include <gtest/gtest.h>

#include "core/game_events.h"
#include "levels_game.h"
#include "support/heard_events.h"

namespace vk::levels {
namespace {

TEST(LevelReachedEvent, OnlyACompletedLevelIsTold) {
    struct Case {
        int level;
        float pointsBefore;
        float added;
        int reached;  // 0: none
    };
    for (const Case c : {Case{1, 0.0f, 10.0f, 0}, Case{1, 0.0f, -1.0f, 0}, Case{2, 0.0f, 0.0f, 0},
                         Case{2, -1.0f, 1.0f, 3}, Case{5, -1.0f, 500.0f, 6}}) {
        SCOPED_TRACE(c.level);
        LevelsGame g;
        g.Start(c.level);
        Heard<LevelReached> reached(g.scene());
        // -1: just short of the level's requirement.
        const float before =
            c.pointsBefore < 0.0f ? static_cast<float>(g.Required(c.level)) - 1.0f : c.pointsBefore;
        g.bar().currentPoints = before;
        g.bar().AddPoints(c.added);
        if (c.reached == 0) {
            EXPECT_EQ(reached.count(), 0u);
        } else {
            ASSERT_EQ(reached.count(), 1u);
            EXPECT_EQ(reached.events()[0].level, c.reached);
            EXPECT_EQ(g.bar().currentLevel, c.reached);
        }
    }
}

}  // namespace
}  // namespace vk::levels
