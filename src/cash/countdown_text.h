#pragma once

#include <string>

namespace vk::cash {

// "mm:ss" of the whole minutes and whole seconds left; nothing left reads "00:00".
std::string CountdownText(float secondsLeft);

// The whole seconds left of a timer: nothing (NaN or negative) reads 0, too many for an int
// reads the most an int holds.
int WholeSecondsLeft(float secondsLeft);

// "mm:ss" of the minutes (modulo 100) and seconds in `seconds` (negatives read 0), written digit
// by digit: a timer shown anew every frame.
std::string ShortCountdownText(int seconds);

}  // namespace vk::cash
