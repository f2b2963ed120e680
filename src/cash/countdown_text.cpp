/*
 * Turns seconds into whole counts and "mm:ss" text, dropping fractions.
 */
#include "cash/countdown_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace vk::cash {

std::string CountdownText(float secondsLeft) {
    // NaN and negatives both read as nothing left.
    const double left = secondsLeft > 0.0f ? static_cast<double>(secondsLeft) : 0.0;
    // The cap keeps infinity and huge values within long long, where the cast would otherwise be
    // undefined. Its 60000000000 minutes still fit buf.
    const long long whole = static_cast<long long>(std::floor(std::fmin(left, 3.6e12)));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld", whole / 60, whole % 60);
    return buf;
}

int WholeSecondsLeft(float secondsLeft) {
    const float whole = std::floor(secondsLeft);
    // Written as a negated test because comparisons with NaN are false, so NaN also returns 0.
    if (!(whole > 0.0f)) return 0;
    // The largest float below 2^31; anything from 2^31 up does not fit.
    if (whole >= 2147483648.0f) return std::numeric_limits<int>::max();
    return static_cast<int>(whole);
}

std::string ShortCountdownText(int seconds) {
    const int left = std::max(seconds, 0);
    // 6065 seconds are 101 minutes and 5 seconds and read "01:05"; the modulo keeps two digits.
    const int minutes = (left / 60) % 100;
    const int rest = left % 60;
    std::string out = "00:00";
    out[0] = static_cast<char>('0' + minutes / 10);
    out[1] = static_cast<char>('0' + minutes % 10);
    out[3] = static_cast<char>('0' + rest / 10);
    out[4] = static_cast<char>('0' + rest % 10);
    return out;
}

}  // namespace vk::cash
