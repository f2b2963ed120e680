/*
 * Checks the names in a parsed script against the type registry without looking at any scene, and
 * reports the first bad one with its line. CheckScenarioNames gathers the registered names once,
 * and CheckCommand then decides by verb which arguments are targets, field paths, operations or
 * scenes. The names of all kinds are pooled, so a field passes if any kind has it; whether the
 * actual target has it is settled only when the token is resolved. SplitScenarioIndex also serves
 * the resolver, which keeps both in agreement on what Name[N] means.
 */
#include "sim/lib/scenario_names.h"

#include <algorithm>
#include <set>

#include "platform/core/binding.h"
#include "platform/core/type_info.h"
#include "sim/lib/scenario_numbers.h"
#include "sim/lib/scenario_tokenizer.h"

namespace vk {
namespace {

// There is at least one segment even for empty text, so callers may read segs[0] unchecked. "A."
// gives "A" and an empty segment. The views point into the caller's text.
std::vector<std::string_view> Segments(std::string_view s) {
    std::vector<std::string_view> out;
    while (true) {
        const std::size_t dot = s.find('.');
        out.push_back(s.substr(0, dot));
        if (dot == std::string_view::npos) return out;
        s = s.substr(dot + 1);
    }
}

struct KnownNames {
    // std::less<> lets the sets be searched with a string_view without building a string for each
    // lookup.
    std::set<std::string, std::less<>> kinds, fields, ops;

    KnownNames() {
        for (const TypeInfo* t : TypeRegistry::Get().All()) {
            // A kind without a name cannot be written in a script, so its fields and operations
            // are left out as well.
            if (t->name.empty()) continue;
            kinds.insert(t->name);
            for (const FieldInfo& f : t->fields) fields.insert(f.name);
            for (const OpInfo& o : t->ops) ops.insert(o.name);
        }
    }
};

// A variable's value is not known at this point, so callers accept such a token unchecked. A lone
// "$" is not a variable.
bool IsVariable(std::string_view token) {
    return token.size() > 1 && token[0] == '$';
}

// `from` skips leading segments that are not fields: 1 after a kind, 0 for a pure field path.
std::optional<std::string> CheckFields(const KnownNames& known,
                                       const std::vector<std::string_view>& segs,
                                       std::size_t from) {
    for (std::size_t i = from; i < segs.size(); ++i) {
        const ScenarioSegment seg = SplitScenarioIndex(segs[i]);
        if (!seg.wellFormed)
            return QuoteScenarioText(segs[i]) +
                   " is not FIELD or FIELD[N] (N a whole number from 0)";
        if (seg.name.empty()) continue;  // an empty name is the resolver's message
        if (!known.fields.count(seg.name))
            return "unknown field " + QuoteScenarioText(seg.name) + ": no component kind has it";
    }
    return std::nullopt;
}

// TARGET and OBJECT tokens: PATH:KIND.FIELD..., KIND.FIELD..., or an object path (not checked:
// objects come and go).
std::optional<std::string> CheckTarget(const KnownNames& known, std::string_view token) {
    if (IsVariable(token)) return std::nullopt;
    if (const std::size_t colon = token.find(':'); colon != std::string_view::npos) {
        const auto segs = Segments(token.substr(colon + 1));
        // An empty kind is let through here; the resolver rejects it with a message about the
        // whole token.
        if (!segs[0].empty() && !known.kinds.count(segs[0]))
            return "unknown component kind " + QuoteScenarioText(segs[0]);
        return CheckFields(known, segs, 1);
    }
    const auto segs = Segments(token);
    // Without a colon, a first segment that is no known kind is taken as an object path. A
    // misspelt kind in KIND.FIELD therefore passes here and shows up only when the target is
    // resolved.
    if (!known.kinds.count(segs[0])) return std::nullopt;
    return CheckFields(known, segs, 1);
}

std::optional<std::string> CheckFieldPath(const KnownNames& known, std::string_view path) {
    if (IsVariable(path)) return std::nullopt;
    return CheckFields(known, Segments(path), 0);
}

std::optional<std::string> CheckCommand(const KnownNames& known, const ScenarioCommand& cmd,
                                        const std::vector<std::string>& scenes) {
    const std::string& v = cmd.verb;
    if (v == "start") {
        if (cmd.args.empty() || IsVariable(cmd.arg(0))) return std::nullopt;
        if (std::find(scenes.begin(), scenes.end(), cmd.arg(0)) != scenes.end())
            return std::nullopt;
        std::string list;
        for (const auto& s : scenes) list += (list.empty() ? "" : ", ") + s;
        return "unknown scene " + QuoteScenarioText(cmd.arg(0)) + " (scenes: " + list + ")";
    }
    if (v == "call") {
        if (auto bad = CheckTarget(known, cmd.arg(0))) return bad;
        const std::string& op = cmd.arg(1);
        // Operations on the object itself belong to no component kind, so they are asked for
        // separately.
        if (IsVariable(op) || known.ops.count(op) || IsObjectOperation(op)) return std::nullopt;
        return "unknown operation " + QuoteScenarioText(op) + ": no component kind has it";
    }
    if (v == "set" || v == "expect field") {
        if (auto bad = CheckTarget(known, cmd.arg(0))) return bad;
        return CheckFieldPath(known, cmd.arg(1));
    }
    if (v == "let") {
        // In `let` the target and field are the third and fourth arguments, not the first two.
        if (auto bad = CheckTarget(known, cmd.arg(2))) return bad;
        return CheckFieldPath(known, cmd.arg(3));
    }
    if (v == "expect count") {
        if (IsVariable(cmd.arg(0)) || known.kinds.count(cmd.arg(0))) return std::nullopt;
        return "unknown component kind " + QuoteScenarioText(cmd.arg(0));
    }
    if (v == "tap" || v == "look" || v == "type" || v == "press" || v == "down" || v == "up" ||
        v == "expect gone" || v == "expect text" || v == "expect active") {
        return CheckTarget(known, cmd.arg(0));
    }
    // Verbs not handled above are accepted without a name check.
    return std::nullopt;
}

}  // namespace

// "Slots[2]" gives the name "Slots" and index 2; "Slots" gives no index; "Slots]", "Slots[2" and
// "Slots[1][2]" are malformed. The name is a view into `segment`, which must outlive the result.
ScenarioSegment SplitScenarioIndex(std::string_view segment) {
    ScenarioSegment out;
    out.name = segment;
    const std::size_t open = segment.find('[');
    if (open == std::string_view::npos) {
        out.wellFormed = segment.find(']') == std::string_view::npos;
        return out;
    }
    out.name = segment.substr(0, open);
    const std::string_view rest = segment.substr(open + 1);
    // The emptiness test must come first, since back() on an empty view is undefined; "Slots["
    // reaches this case.
    const auto n = rest.empty() || rest.back() != ']'
                       ? std::nullopt
                       : ParseScenarioInteger(rest.substr(0, rest.size() - 1));
    // Digits only: "+1", "1e2" and blanks read as numbers elsewhere, not as an index.
    const std::string_view digits = rest.substr(0, rest.empty() ? 0 : rest.size() - 1);
    const bool allDigits = !digits.empty() && std::all_of(digits.begin(), digits.end(), [](char c) {
        return c >= '0' && c <= '9';
    });
    if (out.name.empty() || !n || *n < 0 || !allDigits) {
        out.wellFormed = false;
        return out;
    }
    out.index = static_cast<std::size_t>(*n);
    return out;
}

std::optional<ScenarioParseError> CheckScenarioNames(const std::vector<ScenarioCommand>& commands,
                                                     const std::vector<std::string>& scenes) {
    const KnownNames known;
    // Stops at the first bad command, so a script with several bad names reports them one run at a
    // time.
    for (const ScenarioCommand& cmd : commands) {
        if (auto bad = CheckCommand(known, cmd, scenes)) return ScenarioParseError{cmd.line, *bad};
    }
    return std::nullopt;
}

}  // namespace vk
