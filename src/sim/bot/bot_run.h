#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "sim/bot/bot_report.h"

namespace vk {

class SimHost;

struct BotRunOptions {
    int days = 1;
    // A day takes 13824 frames of clock; one that takes this many more is a stuck bot.
    std::int64_t spareFramesPerDay = 2 * 13824;
    // Each day's report carries the state hash of the bank as the day ended.
    bool hash = false;
};

// Plays days on a host whose scene is already started, one frame at a time, until it has
// played `days` days, the host stops (an after-frame check broke, the game quit) or a day runs
// far past its time. `onDay` hears of each day as it ends.
BotRunReport PlayBotDays(SimHost& host, const BotRunOptions& options,
                         const std::function<void(const BotDay&)>& onDay = {});

}  // namespace vk
