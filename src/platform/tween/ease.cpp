/*
 * Maps a tween's progress from 0 to 1 onto an eased value and converts between eases and their
 * names. EaseValue settles the endpoints itself and passes the rest to Evaluate, which works in
 * double and holds one formula per ease. The kEntries table drives both name lookups and the
 * kAllEases list, and a compile-time check ties its order to the enum so that it can be indexed
 * directly.
 */
#include "platform/tween/ease.h"

#include <cmath>
#include <numbers>

namespace vk {
namespace {

constexpr double kPi = std::numbers::pi;
// Sets how far the Back eases overshoot: with this value InBack dips to about -0.1 near t = 0.42.
constexpr double kBack = 1.70158;
constexpr double kBackInOut = kBack * 1.525;
// Scales the sine's argument, which advances by 10 over the whole tween, so one swing takes 3 of
// those 10 units, or 0.3 of the duration.
constexpr double kElastic = 2.0 * kPi / 3.0;
// Here the argument advances by 20, so a swing of 4.5 units takes 0.225 of the duration.
constexpr double kElasticInOut = 2.0 * kPi / 4.5;

struct EaseEntry {
    Ease ease;
    std::string_view name;
};

// Indexed by the enumerator's value; the static_assert in the loop below keeps it in step.
constexpr std::array<EaseEntry, kEaseCount> kEntries{{
    {Ease::Linear, "Linear"},           {Ease::InSine, "InSine"},
    {Ease::OutSine, "OutSine"},         {Ease::InOutSine, "InOutSine"},
    {Ease::InQuad, "InQuad"},           {Ease::OutQuad, "OutQuad"},
    {Ease::InOutQuad, "InOutQuad"},     {Ease::InCubic, "InCubic"},
    {Ease::OutCubic, "OutCubic"},       {Ease::InOutCubic, "InOutCubic"},
    {Ease::InQuart, "InQuart"},         {Ease::OutQuart, "OutQuart"},
    {Ease::InOutQuart, "InOutQuart"},   {Ease::InExpo, "InExpo"},
    {Ease::OutExpo, "OutExpo"},         {Ease::InOutExpo, "InOutExpo"},
    {Ease::InBack, "InBack"},           {Ease::OutBack, "OutBack"},
    {Ease::InOutBack, "InOutBack"},     {Ease::InElastic, "InElastic"},
    {Ease::OutElastic, "OutElastic"},   {Ease::InOutElastic, "InOutElastic"},
    {Ease::InBounce, "InBounce"},       {Ease::OutBounce, "OutBounce"},
    {Ease::InOutBounce, "InOutBounce"},
}};

// A new ease must be put at the matching place in the table, or the build stops at the assertion
// below.
constexpr bool EntriesInOrder() {
    for (std::size_t i = 0; i < kEntries.size(); ++i) {
        if (static_cast<std::size_t>(kEntries[i].ease) != i) return false;
    }
    return true;
}
static_assert(EntriesInOrder(), "kEntries must follow the order of enum class Ease");

// Four pieces of the same parabola, each shifted to its own low point. Since n equals d squared,
// the first piece reaches exactly 1 at t = 1/d, and the later ones also meet at 1. For t = 0.5 the
// second piece applies: t becomes about -0.04545, and 7.5625 * 0.002066 + 0.75 gives about 0.7656.
double OutBounce(double t) {
    constexpr double n = 7.5625;
    constexpr double d = 2.75;
    if (t < 1.0 / d) return n * t * t;
    if (t < 2.0 / d) {
        t -= 1.5 / d;
        return n * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return n * t * t + 0.9375;
    }
    // At t = 1 this leaves 0.04545, whose square times n is 0.015625, which brings the sum to 1.
    t -= 2.625 / d;
    return n * t * t + 0.984375;
}

// t lies strictly inside (0, 1) here; the endpoints are handled by the caller.
double Evaluate(Ease ease, double t) {
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0 - std::cos(t * kPi / 2.0);
        case Ease::OutSine:
            return std::sin(t * kPi / 2.0);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1.0) / 2.0;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1.0 - (1.0 - t) * (1.0 - t);
        case Ease::InOutQuad:
            // The InOut eases run the In shape in the first half and its mirror image in the
            // second, meeting at 0.5. For t = 0.75 the base is 0.5, so the result is 1 - 0.25 / 2
            // = 0.875.
            return t < 0.5 ? 2.0 * t * t : 1.0 - std::pow(-2.0 * t + 2.0, 2.0) / 2.0;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1.0 - std::pow(1.0 - t, 3.0);
        case Ease::InOutCubic:
            return t < 0.5 ? 4.0 * t * t * t : 1.0 - std::pow(-2.0 * t + 2.0, 3.0) / 2.0;
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart:
            return 1.0 - std::pow(1.0 - t, 4.0);
        case Ease::InOutQuart:
            return t < 0.5 ? 8.0 * t * t * t * t : 1.0 - std::pow(-2.0 * t + 2.0, 4.0) / 2.0;
        case Ease::InExpo:
            // Never reaches 0 by itself: at t = 0 it would give 2^-10, about 0.001, so this ease
            // depends on the caller's endpoint handling.
            return std::pow(2.0, 10.0 * t - 10.0);
        case Ease::OutExpo:
            return 1.0 - std::pow(2.0, -10.0 * t);
        case Ease::InOutExpo:
            return t < 0.5 ? std::pow(2.0, 20.0 * t - 10.0) / 2.0
                           : (2.0 - std::pow(2.0, -20.0 * t + 10.0)) / 2.0;
        case Ease::InBack:
            // The two coefficients differ by exactly 1, so the curve ends at 1 while going below 0
            // early on.
            return (kBack + 1.0) * t * t * t - kBack * t * t;
        case Ease::OutBack:
            return 1.0 + (kBack + 1.0) * std::pow(t - 1.0, 3.0) + kBack * std::pow(t - 1.0, 2.0);
        case Ease::InOutBack:
            return t < 0.5
                       ? (std::pow(2.0 * t, 2.0) * ((kBackInOut + 1.0) * 2.0 * t - kBackInOut)) /
                             2.0
                       : (std::pow(2.0 * t - 2.0, 2.0) *
                              ((kBackInOut + 1.0) * (t * 2.0 - 2.0) + kBackInOut) +
                          2.0) /
                             2.0;
        case Ease::InElastic:
            // Mirror image of OutElastic: the phase offset of 10.75 in place of 9.25 shifts the
            // sine by half a turn, which the leading minus cancels.
            return -std::pow(2.0, 10.0 * t - 10.0) * std::sin((t * 10.0 - 10.75) * kElastic);
        case Ease::OutElastic:
            // A decaying swing around 1. At t = 0.1 the factor is 0.5 and the sine of pi/6 is 0.5,
            // so the value is 1.25, above the target.
            return std::pow(2.0, -10.0 * t) * std::sin((t * 10.0 - 0.75) * kElastic) + 1.0;
        case Ease::InOutElastic:
            // The offset 11.125 makes the halves meet: at t = 0.5 the sine's argument is -pi/2,
            // and both formulas give 0.5.
            return t < 0.5 ? -(std::pow(2.0, 20.0 * t - 10.0) *
                               std::sin((20.0 * t - 11.125) * kElasticInOut)) /
                                 2.0
                           : (std::pow(2.0, -20.0 * t + 10.0) *
                              std::sin((20.0 * t - 11.125) * kElasticInOut)) /
                                     2.0 +
                                 1.0;
        case Ease::InBounce:
            return 1.0 - OutBounce(1.0 - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            // Each half squeezes a full bounce into half the time and height: t = 0.25 gives (1 -
            // 0.7656) / 2, about 0.117.
            return t < 0.5 ? (1.0 - OutBounce(1.0 - 2.0 * t)) / 2.0
                           : (1.0 + OutBounce(2.0 * t - 1.0)) / 2.0;
    }
    return t;  // a value outside the enumeration plays as Linear
}

}  // namespace

// Built from the table, so the list follows the enum's order without a second copy to maintain.
const std::array<Ease, kEaseCount> kAllEases = [] {
    std::array<Ease, kEaseCount> all{};
    for (std::size_t i = 0; i < kEntries.size(); ++i) all[i] = kEntries[i].ease;
    return all;
}();

// A NaN t fails the first comparison and yields 0. Results are not limited to 0..1, since the Back
// and Elastic eases overshoot on purpose.
float EaseValue(Ease ease, float t) {
    // Endpoints are returned, not computed, so a finished tween lands exactly where it should
    // (the formulas leave rounding crumbs such as 1 - cos(pi/2)).
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    return static_cast<float>(Evaluate(ease, static_cast<double>(t)));
}

// The match is exact, including case, so "linear" finds nothing.
std::optional<Ease> EaseFromName(std::string_view name) {
    for (const EaseEntry& entry : kEntries) {
        if (entry.name == name) return entry.ease;
    }
    return std::nullopt;
}

std::string_view EaseName(Ease ease) {
    // The unsigned cast turns a negative value into a huge index, so the single bound check below
    // covers both ends and gives an empty name.
    const auto index = static_cast<std::size_t>(ease);
    return index < kEntries.size() ? kEntries[index].name : std::string_view{};
}

}  // namespace vk
