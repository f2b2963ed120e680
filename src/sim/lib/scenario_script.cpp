/*
 * Turns script text into a list of commands and rejects what can be judged without a game. Each
 * line is tokenized, SplitVerb separates the verb from its arguments, and the matching row of
 * kForms supplies the argument limits, the phase rule and an optional check of the values.
 * ParseScenario carries three pieces of state from line to line: whether start was seen, whether
 * quit was seen, and which variables were captured. The first error ends the parse with its line
 * number. A new command needs a row in kForms and also a handler in the runner.
 */
#include "sim/lib/scenario_script.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <limits>
#include <set>

#include "platform/store/store_value.h"
#include "sim/lib/scenario_numbers.h"

namespace vk {
namespace {

using Args = std::vector<ScenarioToken>;
using Check = std::optional<std::string> (*)(const Args&);

// Where a command may stand relative to start. BeforeStart is refused once a start was seen,
// NeedsStart until one was, and Any ignores it.
enum class Phase { Any, BeforeStart, NeedsStart };

// Upper limit for commands that take any number of arguments; no argument count can exceed it.
constexpr std::size_t kMany = std::numeric_limits<std::size_t>::max();

// One row of the command table. The check may be null, and it runs after the argument count has
// been verified, so it can index up to minArgs without testing the size.
struct CommandForm {
    std::string_view verb;
    std::size_t minArgs;
    std::size_t maxArgs;
    std::string_view usage;
    Phase phase;
    // Whether the command may still appear once quit was seen; true for the two expectations that
    // look at the store.
    bool afterQuit;
    Check check;
};

std::string Quote(const std::string& s) {
    return "\"" + s + "\"";
}

// The upper limit is 2^64 - 1. The runner parses the same text again and dereferences the result,
// so both must go on using ParseScenarioSeed.
std::optional<std::string> CheckSeed(const Args& a) {
    if (ParseScenarioSeed(a[0].text)) return std::nullopt;
    return "seed must be a whole number from 0 to 18446744073709551615, got " + Quote(a[0].text);
}

// The kind decides how the value is read: int must fit 32 bits, float must be finite, and string
// accepts whatever was written. DoStore relies on this when it dereferences the parsed values.
std::optional<std::string> CheckStore(const Args& a) {
    const auto kind = ParseKindName(a[1].text);
    if (!kind) return "store kind must be int, float or string, got " + Quote(a[1].text);
    if (*kind == StoreKind::Int && !ParseInt32(a[2].text)) {
        return "store int value must be a 32-bit whole number, got " + Quote(a[2].text);
    }
    if (*kind == StoreKind::Float) {
        // The same rule as wait and axis: a save never gets a NaN or an infinity from a script.
        const auto v = ParseFloat(a[2].text);
        if (!v || !std::isfinite(*v))
            return "store float value must be a finite number, got " + Quote(a[2].text);
    }
    return std::nullopt;
}

std::optional<std::string> CheckVideo(const Args& a) {
    const std::string& m = a[0].text;
    if (m == "break") {
        // The table allows one or two words for video, so the exact count is settled here: two for
        // break, one for the other modes.
        if (a.size() != 2) return std::string("video break needs its length: video break SECONDS");
        const auto s = ParseScenarioNumber(a[1].text);
        // Written as a negated range so that a NaN, for which both comparisons are false, is
        // refused as well. Both ends are allowed: 0 and kMaxBreakSeconds pass.
        if (!s || !(*s >= 0.0 && *s <= kMaxBreakSeconds))
            return "video break seconds must be from 0 to 600, got " + Quote(a[1].text);
        return std::nullopt;
    }
    // Comes before the mode test, so "video foo bar" is reported for its extra word and not for
    // the unknown mode.
    if (a.size() != 1) return "video " + Quote(m) + " takes no more words";
    if (m == "watch" || m == "none" || m == "close") return std::nullopt;
    return "video mode must be watch, none, close or break SECONDS, got " + Quote(m);
}

std::optional<std::string> CheckWait(const Args& a) {
    const auto s = ParseScenarioNumber(a[0].text);
    if (!s) return "wait needs a number of seconds, got " + Quote(a[0].text);
    // Text that is no number and a number out of range get separate messages. Zero is accepted,
    // -0.5 is not.
    if (*s < 0.0 || *s > kMaxScenarioSeconds)
        return "wait seconds must be from 0 to 10000000, got " + a[0].text;
    return std::nullopt;
}

std::optional<std::string> CheckFrames(const Args& a) {
    const auto n = ParseScenarioInteger(a[0].text);
    if (!n) return "frames needs a whole number, got " + Quote(a[0].text);
    // Bounds the work a single line can ask for; 0 is a valid count.
    if (*n < 0 || *n > kMaxScenarioFrames)
        return "frames must be from 0 to 600000000, got " + a[0].text;
    return std::nullopt;
}

std::string NameList(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& n : names) out += (out.empty() ? "" : ", ") + Quote(n);
    return out;
}

std::optional<std::string> CheckAxis(const Args& a) {
    const auto& names = ScenarioAxisNames();
    // The match is exact, including case and the blank in "Mouse X", which therefore has to be
    // quoted in a script.
    if (std::find(names.begin(), names.end(), a[0].text) == names.end()) {
        return "unknown axis " + Quote(a[0].text) + " (axes: " + NameList(names) + ")";
    }
    const auto v = ParseScenarioNumber(a[1].text);
    // DoInput narrows the value to float, so a magnitude beyond FLT_MAX, such as 1e39, must stop
    // here. Smaller values are not limited to -1..1.
    if (!v || std::abs(*v) > FLT_MAX) return "axis value must be a number, got " + Quote(a[1].text);
    return std::nullopt;
}

std::optional<std::string> CheckButton(const Args& a) {
    const auto& names = ScenarioButtonNames();
    if (std::find(names.begin(), names.end(), a[0].text) == names.end()) {
        return "unknown input button " + Quote(a[0].text) + " (buttons: " + NameList(names) + ")";
    }
    if (a[1].text != "down" && a[1].text != "up")
        return "button state must be down or up, got " + Quote(a[1].text);
    return std::nullopt;
}

// Equality is not an operator here; it is the form of "expect field" that gives a value and no
// operator.
bool IsComparison(std::string_view op) {
    return op == ">" || op == "<" || op == ">=" || op == "<=";
}

// Quoting turns a dollar sign into plain text: "$hp" in quotes is a literal, while a bare $hp is a
// variable. A lone $ is plain text too. $5 counts as a variable but can never be known, since let
// refuses names that begin with a digit.
bool IsVariable(const ScenarioToken& t) {
    return !t.quoted && t.text.size() > 1 && t.text[0] == '$';
}

// expect field TARGET FIELD VALUE, or TARGET FIELD OP NUMBER.
std::optional<std::string> CheckExpectField(const Args& a) {
    // With three arguments there is nothing to check yet, because what the value must look like
    // depends on a field that is known only when the game runs.
    if (a.size() == 3) return std::nullopt;
    if (!IsComparison(a[2].text) || a[2].quoted)
        return "expect field compares with >, <, >= or <=, got " + Quote(a[2].text);
    // Checks see the words as written, before $NAME is replaced, so a variable must be let through
    // here although its text is no number.
    if (!IsVariable(a[3]) && !ParseScenarioNumber(a[3].text))
        return "expect field " + a[2].text + " needs a number, got " + Quote(a[3].text);
    return std::nullopt;
}

std::optional<std::string> CheckLet(const Args& a) {
    if (!IsScenarioVariableName(a[0].text) || a[0].quoted)
        return "let needs a NAME of letters, digits and _ (not first a digit), got " +
               Quote(a[0].text);
    // The second word is a fixed keyword, so "let hp field Player health" passes and "let hp
    // Player health x" does not.
    if (a[1].text != "field" || a[1].quoted)
        return "let takes a field: let NAME field TARGET FIELD, got " + Quote(a[1].text);
    return std::nullopt;
}

std::optional<std::string> CheckActive(const Args& a) {
    if (ParseScenarioBool(a[1].text)) return std::nullopt;
    return "expect active needs true or false, got " + Quote(a[1].text);
}

std::optional<std::string> CheckCount(const Args& a) {
    // Zero is useful as a claim that no instance exists, so just negative numbers and text that is
    // no whole number are refused.
    const auto n = ParseScenarioInteger(a[1].text);
    if (n && *n >= 0) return std::nullopt;
    return "expect count needs a whole number of 0 or more, got " + Quote(a[1].text);
}

// clang-format off
constexpr CommandForm kForms[] = {
    {"seed",          1, 1,     "seed N",                         Phase::BeforeStart, false, CheckSeed},
    {"store",         3, 3,     "store KEY int|float|string VALUE", Phase::Any,       false, CheckStore},
    {"video",         1, 2,     "video watch|none|close|break SECONDS", Phase::Any,   false, CheckVideo},
    {"start",         0, 1,     "start [SCENE]",                  Phase::Any,         false, nullptr},
    {"restart",       0, 0,     "restart",                        Phase::NeedsStart,  false, nullptr},
    {"quit",          0, 0,     "quit",                           Phase::NeedsStart,  false, nullptr},
    {"wait",          1, 1,     "wait SECONDS",                   Phase::NeedsStart,  false, CheckWait},
    {"frames",        1, 1,     "frames N",                       Phase::NeedsStart,  false, CheckFrames},
    {"call",          2, kMany, "call TARGET OPERATION [ARG...]", Phase::NeedsStart,  false, nullptr},
    {"set",           3, 3,     "set TARGET FIELD VALUE",         Phase::NeedsStart,  false, nullptr},
    {"press",         1, 1,     "press BUTTON",                   Phase::NeedsStart,  false, nullptr},
    {"down",          1, 1,     "down BUTTON",                    Phase::NeedsStart,  false, nullptr},
    {"up",            1, 1,     "up BUTTON",                      Phase::NeedsStart,  false, nullptr},
    {"tap",           1, 1,     "tap PATH",                       Phase::NeedsStart,  false, nullptr},
    {"look",          1, 1,     "look PATH",                      Phase::NeedsStart,  false, nullptr},
    {"type",          1, 1,     "type TARGET",                    Phase::NeedsStart,  false, nullptr},
    {"let",           4, 4,     "let NAME field TARGET FIELD",    Phase::NeedsStart,  false, CheckLet},
    {"axis",          2, 2,     "axis NAME VALUE",                Phase::NeedsStart,  false, CheckAxis},
    {"button",        2, 2,     "button NAME down|up",            Phase::NeedsStart,  false, CheckButton},
    {"expect store",  2, 2,     "expect store KEY VALUE",         Phase::Any,         true,  nullptr},
    {"expect missing", 1, 1,    "expect missing KEY",             Phase::Any,         true,  nullptr},
    {"expect field",  3, 4,     "expect field TARGET FIELD [>|<|>=|<=] VALUE", Phase::NeedsStart, false, CheckExpectField},
    {"expect gone",   1, 1,     "expect gone PATH",               Phase::NeedsStart,  false, nullptr},
    {"expect text",   2, 2,     "expect text OBJECT \"TEXT\"",    Phase::NeedsStart,  false, nullptr},
    {"expect active", 2, 2,     "expect active OBJECT true|false", Phase::NeedsStart, false, CheckActive},
    {"expect log",    1, 1,     "expect log \"LINE\"",            Phase::NeedsStart,  false, nullptr},
    {"expect event",  1, 1,     "expect event NAME",              Phase::NeedsStart,  false, nullptr},
    {"expect sound",  1, 1,     "expect sound CLIP",              Phase::NeedsStart,  false, nullptr},
    {"expect music",  1, 1,     "expect music CLIP|off",          Phase::NeedsStart,  false, nullptr},
    {"expect count",  2, 2,     "expect count KIND N",            Phase::NeedsStart,  false, CheckCount},
};
// clang-format on

const CommandForm* FindForm(std::string_view verb) {
    // The returned pointer refers to the constant table and stays valid for the whole run; null
    // means that no command has this verb.
    for (const CommandForm& s : kForms) {
        if (s.verb == verb) return &s;
    }
    return nullptr;
}

// Splits "expect KIND ..." so the kind is part of the verb.
std::optional<std::string> SplitVerb(std::vector<ScenarioToken>& tokens, ScenarioCommand& cmd) {
    // Needs at least one token. Without this test a quoted "expect store" would arrive as one
    // token and match a verb in the table by itself.
    if (tokens[0].quoted) return "a command cannot be quoted: " + Quote(tokens[0].text);
    std::size_t used = 1;
    cmd.verb = tokens[0].text;
    if (cmd.verb == "expect") {
        if (tokens.size() < 2)
            return std::string(
                "expect needs a kind: store, missing, field, gone, text, active, log, event or "
                "sound");
        // For "expect store Coins 5" the verb becomes "expect store", two tokens are used up, and
        // the arguments are Coins and 5.
        cmd.verb += " " + tokens[1].text;
        used = 2;
        if (!FindForm(cmd.verb)) {
            return "unknown expectation " + Quote(tokens[1].text) +
                   " (kinds: store, missing, field, gone, text, active, log, event, sound)";
        }
    } else if (!FindForm(cmd.verb)) {
        return "unknown command " + Quote(cmd.verb);
    }
    // Moves the texts out, so the caller's tokens hold nothing useful afterwards; the next call of
    // the tokenizer clears them.
    cmd.args.assign(std::make_move_iterator(tokens.begin() + static_cast<std::ptrdiff_t>(used)),
                    std::make_move_iterator(tokens.end()));
    return std::nullopt;
}

}  // namespace

bool IsScenarioVariableName(std::string_view name) {
    // The cast matters: passing a negative char, as a byte above 0x7f may be, to isdigit or
    // isalnum is undefined.
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0]))) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
    });
}

const std::vector<std::string>& ScenarioAxisNames() {
    static const std::vector<std::string> names = {"Horizontal", "Vertical", "Mouse X", "Mouse Y"};
    return names;
}

const std::vector<std::string>& ScenarioButtonNames() {
    static const std::vector<std::string> names = {"Sprint", "Cancel"};
    return names;
}

std::optional<ScenarioParseError> ParseScenario(std::string_view text,
                                                const ScenarioParseOptions& options,
                                                std::vector<ScenarioCommand>& commands) {
    // Output from an earlier parse is dropped. After an error the list holds the commands before
    // the bad line, so callers must look at the result first.
    commands.clear();
    // A byte-order mark some editors write is not part of the first command.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    bool started = options.startedAlready;
    // Belongs to this parse alone: a script cannot use a variable that an earlier script captured.
    // The transparent comparator allows lookups by string_view.
    std::set<std::string, std::less<>> variables;
    bool quit = false;
    int lineNo = 0;
    std::vector<ScenarioToken> tokens;
    while (!text.empty() || lineNo == 0) {
        const std::size_t nl = text.find('\n');
        // Without a newline, find gives npos and substr takes all that is left. "start\nwait 2"
        // gives "start" and then "wait 2"; a newline at the very end adds no further line.
        const std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
        ++lineNo;
        auto fail = [&](std::string message) {
            return ScenarioParseError{lineNo, std::move(message)};
        };

        if (auto bad = TokenizeScenarioLine(line, tokens)) return fail(*bad);
        if (tokens.empty()) continue;
        ScenarioCommand cmd;
        cmd.line = lineNo;
        if (auto bad = SplitVerb(tokens, cmd)) return fail(*bad);
        // SplitVerb succeeds only for a verb that is in the table, so the pointer is not null.
        const CommandForm& form = *FindForm(cmd.verb);
        // Must come before the form's own check, which indexes the arguments without looking at
        // their number.
        if (cmd.args.size() < form.minArgs || cmd.args.size() > form.maxArgs) {
            return fail("wrong number of arguments for " + cmd.verb +
                        " (usage: " + std::string(form.usage) + ")");
        }
        if (form.check) {
            if (auto bad = form.check(cmd.args)) return fail(*bad);
        }
        if (quit && !form.afterQuit) {
            return fail(cmd.verb +
                        " cannot follow quit (only expect store and expect missing can)");
        }
        if (form.phase == Phase::BeforeStart && started)
            return fail(cmd.verb + " must come before start");
        if (form.phase == Phase::NeedsStart && !started) {
            return fail(cmd.verb + " needs a running scene: put start before it");
        }
        // A variable stands for a value captured by an earlier let.
        for (const ScenarioToken& t : cmd.args) {
            if (IsVariable(t) && !variables.count(std::string_view(t.text).substr(1)))
                return fail("unknown variable " + t.text + " (capture it first: let " +
                            t.text.substr(1) + " field TARGET FIELD)");
        }
        // Recorded after the variables in this line were checked, so a let cannot use the name it
        // is about to capture.
        if (cmd.verb == "let") variables.insert(cmd.arg(0));
        // The state changes last, so a command is judged by what came before it. That lets the
        // first start and the first quit through, while a second quit is refused.
        if (cmd.verb == "start") started = true;
        if (cmd.verb == "quit") quit = true;
        commands.push_back(std::move(cmd));
    }
    return std::nullopt;
}

}  // namespace vk
