/*
 * Turns the words of a command line into a filled set of options, or into a one-line error and no
 * options at all. Arguments are walked once from left to right, and an option that takes a value
 * consumes the word after it. Numbers go through one strict range-checked parser, and the first
 * problem found ends the parse. Rules that tie one option to another are checked only after the
 * walk, so the order of the options does not matter.
 */
#include "app/logic/app_options.h"

#include <charconv>

namespace vk {
namespace {

// The whole string must be the number: "12x" stops before the end, while an empty string, a
// leading space or an overflow is refused too. `out` changes only on success, and both bounds are
// allowed values.
template <class T>
bool Whole(const std::string& s, T& out, T min, T max) {
    T v{};
    const auto* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, v);
    if (ec != std::errc() || p != end || v < min || v > max) return false;
    out = v;
    return true;
}

}  // namespace

std::string AppUsage() {
    return "usage: vaultkeeper [--save PATH] [--seed N] [--size WxH] [--fullscreen] [--frames N]\n"
           "                  [--scene Splash|MainMenu|MainScene|Loading]\n"
           "                  [--quality low|default|high]\n"
           "       vaultkeeper --script FILE.vks [--screenshot OUT.png] [--frames N] [--size WxH]\n"
           "                   [--bench-frames N]  (after the script, N frames measured)\n"
           "                   [--draw-every N]  (the game steps every frame, one in N is drawn)\n"
           "       vaultkeeper --bench-frames N [--size WxH]\n"
           "Keys: WASD/arrows walk, mouse drag looks, E/Space action, Q pick, F drop, Shift "
           "sprint,\n"
           "digits type on the terminal, Esc pause (in the menu: exit), F1 inspector, F11 "
           "fullscreen,\nF12 screenshot.\n";
}

std::optional<AppOptions> ParseAppOptions(const std::vector<std::string>& args,
                                          std::string& error) {
    AppOptions o;
    std::vector<std::string> seen;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Help does not end the parse, so a bad argument after it still fails the line. The two
        // flags without a value skip the duplicate check below and may be repeated.
        if (a == "--help" || a == "-h") {
            o.help = true;
            continue;
        }
        if (a == "--fullscreen") {
            o.fullscreen = true;
            continue;
        }
        const bool valued = a == "--script" || a == "--screenshot" || a == "--frames" ||
                            a == "--bench-frames" || a == "--size" || a == "--save" ||
                            a == "--seed" || a == "--scene" || a == "--quality" ||
                            a == "--draw-every";
        if (!valued) {
            error = "unknown argument \"" + a + "\"";
            return std::nullopt;
        }
        for (const std::string& s : seen) {
            if (s == a) {
                error = a + " given twice";
                return std::nullopt;
            }
        }
        seen.push_back(a);
        if (i + 1 >= args.size()) {
            error = a + " needs a value";
            return std::nullopt;
        }
        // Stepping `i` here keeps the value from being read as the next option. It is taken as it
        // stands, even with a leading dash, so `--frames -1` gets as far as the range check and
        // fails there.
        const std::string& v = args[++i];
        if (a == "--script") {
            o.script = v;
        } else if (a == "--screenshot") {
            o.screenshot = v;
        } else if (a == "--save") {
            o.save = v;
        } else if (a == "--scene") {
            if (v != "Splash" && v != "MainMenu" && v != "MainScene" && v != "Loading") {
                error = "--scene must be Splash, MainMenu, MainScene or Loading, got \"" + v + "\"";
                return std::nullopt;
            }
            o.scene = v;
        } else if (a == "--frames") {
            o.framesGiven = true;
            if (!Whole(v, o.frames, 1, 1000000)) {
                error = "--frames must be a whole number from 1 to 1000000, got \"" + v + "\"";
                return std::nullopt;
            }
        } else if (a == "--bench-frames") {
            if (!Whole(v, o.benchFrames, 1, 1000000)) {
                error =
                    "--bench-frames must be a whole number from 1 to 1000000, got \"" + v + "\"";
                return std::nullopt;
            }
        } else if (a == "--draw-every") {
            if (!Whole(v, o.drawEvery, 1, 1000)) {
                error = "--draw-every must be a whole number from 1 to 1000, got \"" + v + "\"";
                return std::nullopt;
            }
        } else if (a == "--seed") {
            std::uint64_t seed = 0;
            // The type is spelled out because the literal 0 is an int and would clash with
            // UINT64_MAX in deduction. For an unsigned type from_chars accepts no minus sign, so
            // "-1" is refused and does not wrap round.
            if (!Whole<std::uint64_t>(v, seed, 0, UINT64_MAX)) {
                error = "--seed must be a whole number of zero or more, got \"" + v + "\"";
                return std::nullopt;
            }
            o.seed = seed;
        } else if (a == "--quality") {
            const auto q = ParseQuality(v);
            if (!q) {
                error = "--quality must be low, default or high, got \"" + v + "\"";
                return std::nullopt;
            }
            o.quality = *q;
        } else if (a == "--size") {
            // Split at the first x: "1280x720" gives 1280 and 720. In "800x600x2" the second half
            // is "600x2", which `Whole` refuses.
            const auto x = v.find('x');
            if (x == std::string::npos || !Whole(v.substr(0, x), o.width, 64, 16384) ||
                !Whole(v.substr(x + 1), o.height, 64, 16384)) {
                error = "--size must be WIDTHxHEIGHT (64 to 16384 each), got \"" + v + "\"";
                return std::nullopt;
            }
        }
    }
    if (!o.screenshot.empty() && o.script.empty()) {
        error = "--screenshot needs --script";
        return std::nullopt;
    }
    // An explicit `--draw-every 1` passes without a script, since it equals the default.
    if (o.drawEvery > 1 && o.script.empty()) {
        error = "--draw-every needs --script";
        return std::nullopt;
    }
    return o;
}

}  // namespace vk
