// Expectations: each compares one thing and, when it differs, says "expected ..., got ...".

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/base/analytics.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/type_info.h"
#include "platform/engine/engine.h"
#include "platform/store/save_store.h"
#include "platform/ui/text.h"
#include "sim/lib/scenario_numbers.h"
#include "sim/lib/scenario_resolve.h"
#include "sim/lib/scenario_runner.h"
#include "sim/lib/scenario_values.h"

namespace vk {
namespace {

// The kind name goes first because a stored integer 5 and a stored string "5" fail against the
// same script text for different reasons; the quotes around strings also make an empty or blank
// value visible.
std::string StoredText(const StoreValue& v) {
    const StoreKind kind = KindOf(v);
    std::string out(KindName(kind));
    out += " ";
    switch (kind) {
        case StoreKind::Int:
            out += std::to_string(std::get<std::int32_t>(v));
            break;
        case StoreKind::Float:
            out += FormatFloat(std::get<float>(v));
            break;
        case StoreKind::String:
            out += QuoteScenarioText(std::get<std::string>(v));
            break;
    }
    return out;
}

// The kind already in the store decides how the expected text is read. Text that does not parse as
// that kind counts as a plain mismatch rather than a script error, so "abc" against a stored
// integer simply fails. Strings must be equal exactly.
bool StoredMatches(const StoreValue& v, const std::string& expected) {
    switch (KindOf(v)) {
        case StoreKind::Int: {
            auto want = ParseInt32(expected);
            return want && *want == std::get<std::int32_t>(v);
        }
        case StoreKind::Float: {
            auto want = ParseFloat(expected);
            const float have = std::get<float>(v);
            if (!want) return false;
            // NaN is unequal to everything, itself included, so without this line a stored NaN
            // could not be matched even by an expected NaN.
            if (std::isnan(*want) || std::isnan(have)) return std::isnan(*want) && std::isnan(have);
            // The exact test comes first because two equal infinities subtract to NaN, which is
            // never within the tolerance. The subtraction is done in double so it is not rounded
            // to float first.
            return *want == have ||
                   std::abs(static_cast<double>(*want) - have) <= kScenarioTolerance;
        }
        case StoreKind::String:
            return std::get<std::string>(v) == expected;
    }
    return false;
}

// A few distinct names, for "got" when the wanted one is not among them.
std::string SomeNames(const std::vector<std::string>& names) {
    constexpr std::size_t kShown = 8;
    std::vector<std::string> seen;
    for (const auto& n : names) {
        // Keeps the order of first appearance, which a set would lose.
        if (std::find(seen.begin(), seen.end(), n) == seen.end()) seen.push_back(n);
    }
    std::string out;
    // With ten distinct names, the first eight are listed and then ", ..." marks the rest.
    for (std::size_t i = 0; i < seen.size() && i < kShown; ++i) out += (i ? ", " : "") + seen[i];
    if (seen.size() > kShown) out += ", ...";
    return out;
}

// Empty when the value holds neither an int nor a float, which ExpectField turns into a message
// that only numbers compare.
std::optional<double> NumberOf(const Value& v) {
    if (auto* i = v.Get<int>()) return *i;
    if (auto* f = v.Get<float>()) return *f;
    return std::nullopt;
}

// Whatever is not one of the first three operators is compared as "<=", so the caller must pass
// one of the four. A NaN on either side makes each comparison false, and the expectation fails.
bool Compare(double got, const std::string& op, double want) {
    if (op == ">") return got > want;
    if (op == "<") return got < want;
    if (op == ">=") return got >= want;
    return got <= want;
}

}  // namespace

// As in the other expectations here, an empty Failure means the check passed and a string is the
// message to show.
ScenarioRunner::Failure ScenarioRunner::ExpectStore(const ScenarioCommand& cmd) {
    const std::string& key = cmd.arg(0);
    const auto value = host_.store().Get(key);
    const std::string expected = "expected store " + key + " = " + cmd.arg(1);
    if (!value) return expected + ", got no such key";
    if (!StoredMatches(*value, cmd.arg(1))) return expected + ", got " + StoredText(*value);
    return std::nullopt;
}

// Presence alone decides: a stored 0 or an empty string still counts as a stored value and fails
// the check.
ScenarioRunner::Failure ScenarioRunner::ExpectMissing(const ScenarioCommand& cmd) {
    const auto value = host_.store().Get(cmd.arg(0));
    if (value) return "expected no stored " + cmd.arg(0) + ", got " + StoredText(*value);
    return std::nullopt;
}

// The target is resolved first, then the field on it. Four arguments are TARGET FIELD OP NUMBER
// and compare by order; otherwise the third argument is the expected value and is matched
// according to the field's declared type.
ScenarioRunner::Failure ScenarioRunner::ExpectField(const ScenarioCommand& cmd) {
    std::string error;
    auto target = ResolveScenarioTarget(scene(), cmd.arg(0), error);
    if (!target) return "expect field: " + error;
    auto slot = ResolveScenarioField(*target, cmd.arg(1), error);
    if (!slot) return "expect field: " + error;
    const TypeDesc& type = slot->field->type;
    // Read once, so the comparison and the failure message speak of the same value.
    const Value got = slot->field->get(*slot->owner);
    if (cmd.args.size() == 4) {
        const std::string& op = cmd.arg(2);
        const auto want = ParseScenarioNumber(cmd.arg(3));
        if (!want)
            return "expect field " + op + " needs a number, got " + QuoteScenarioText(cmd.arg(3));
        const auto have = NumberOf(got);
        // Both the held value and the declared type must be numeric. A field declared as another
        // kind is refused even if its value happens to come back as an int or float.
        if (!have || (type.kind != FieldKind::Int && type.kind != FieldKind::Float)) {
            return "expect field " + op + ": " + slot->description + " holds " +
                   std::string(FieldKindName(type.kind)) + " values; only numbers compare";
        }
        if (Compare(*have, op, *want)) return std::nullopt;
        return "expected " + slot->description + " " + op + " " + cmd.arg(3) + ", got " +
               DescribeScenarioValue(type, got);
    }
    // ScenarioValueMatches may leave a reason here; it is added in brackets to the message only
    // when there is one.
    std::string why;
    if (ScenarioValueMatches(type, got, cmd.args[2], scene(), why)) return std::nullopt;
    // Both sides of a string field are quoted, so a difference in blanks shows. A string field
    // whose value holds no string falls back to the general description.
    const std::string shownExpected =
        type.kind == FieldKind::String ? QuoteScenarioText(cmd.arg(2)) : cmd.arg(2);
    const std::string shownGot = type.kind == FieldKind::String && got.Get<std::string>()
                                     ? QuoteScenarioText(*got.Get<std::string>())
                                     : DescribeScenarioValue(type, got);
    return "expected " + slot->description + " = " + shownExpected + ", got " + shownGot +
           (why.empty() ? "" : " (" + why + ")");
}

// The word "ambiguous" in the error text is what separates a shared name from a missing one. The
// resolver's messages must keep that word, or a name shared by several objects would pass as gone.
// An inactive object still counts as present; the message says which state it is in.
ScenarioRunner::Failure ScenarioRunner::ExpectGone(const ScenarioCommand& cmd) {
    std::string error;
    GameObject* object = ResolveScenarioObject(scene(), cmd.arg(0), error);
    // Not found, destroyed, a reference left null, past the end of a list: all mean gone. A
    // name that several objects share says nothing about the one meant.
    if (!object && error.find("ambiguous") != std::string::npos) return "expect gone: " + error;
    if (!object || object->IsDestroyed()) return std::nullopt;
    return "expected " + cmd.arg(0) + " gone, got " + object->Path() + " still in the scene (" +
           (object->activeInHierarchy() ? "active" : "inactive") + ")";
}

// The comparison is exact, including case and blanks, and an object without a Text is a failure,
// not an empty text.
ScenarioRunner::Failure ScenarioRunner::ExpectText(const ScenarioCommand& cmd) {
    std::string error;
    GameObject* object = ResolveScenarioObject(scene(), cmd.arg(0), error);
    if (!object) return "expect text: " + error;
    const Text* text = object->GetComponent<Text>();
    if (!text) return "expect text: " + object->Path() + " has no Text";
    if (text->text == cmd.arg(1)) return std::nullopt;
    return "expected text " + QuoteScenarioText(cmd.arg(1)) + " on " + object->Path() + ", got " +
           QuoteScenarioText(text->text);
}

ScenarioRunner::Failure ScenarioRunner::ExpectActive(const ScenarioCommand& cmd) {
    std::string error;
    GameObject* object = ResolveScenarioObject(scene(), cmd.arg(0), error);
    if (!object) return "expect active: " + error;
    // Any word other than "true" is taken as false.
    const bool want = cmd.arg(1) == "true";
    // This compares activeSelf, not the activeInHierarchy that ExpectGone reports.
    if (object->activeSelf() == want) return std::nullopt;
    return "expected " + object->Path() + " active " + cmd.arg(1) + ", got " +
           (want ? "false" : "true");
}

// The cursor moves only on a match, and lines before the match are passed over for good. With
// lines A, B, C, expecting B sets the cursor to 2; expecting A next fails with 1 other line since,
// the last being C, and leaves the cursor at 2.
ScenarioRunner::Failure ScenarioRunner::ExpectLog(const ScenarioCommand& cmd) {
    const auto& lines = host_.logLines();
    // Searching on from the last match lets a script expect lines in the order they came.
    for (std::size_t i = logCursor_; i < lines.size(); ++i) {
        if (lines[i].text == cmd.arg(0)) {
            logCursor_ = i + 1;
            return std::nullopt;
        }
    }
    // The min keeps this unsigned subtraction from wrapping to a huge count if the log is ever
    // shorter than the cursor.
    const std::size_t fresh = lines.size() - std::min(logCursor_, lines.size());
    std::string got =
        fresh == 0 ? "no lines logged since"
                   : std::to_string(fresh) + " other line" + (fresh == 1 ? "" : "s") + " since";
    // A match sets the cursor to at least 1, so 0 means that nothing has been matched yet.
    got += logCursor_ == 0 ? " the start" : " the previous expect log";
    if (fresh > 0) got += " (last: " + QuoteScenarioText(lines.back().text) + ")";
    return "expected log line " + QuoteScenarioText(cmd.arg(0)) + ", got " + got;
}

// No position is kept as in ExpectLog, so this says nothing about the order of events. The names
// are gathered only for the failure message.
ScenarioRunner::Failure ScenarioRunner::ExpectEvent(const ScenarioCommand& cmd) {
    if (analytics_.HasEvent(cmd.arg(0))) return std::nullopt;
    std::vector<std::string> names;
    for (const auto& e : analytics_.events()) names.push_back(e.name);
    return "expected analytics event " + cmd.arg(0) + ", got " +
           (names.empty() ? std::string("no events") : "only " + SomeNames(names));
}

ScenarioRunner::Failure ScenarioRunner::ExpectSound(const ScenarioCommand& cmd) {
    const AudioSystem& audio = host_.engine().audio();
    if (audio.HasPlayed(cmd.arg(0))) return std::nullopt;
    std::vector<std::string> played;
    bool skipped = false;
    for (const auto& r : audio.requests()) {
        // Skipped requests stay out of the list of played sounds, but one for the wanted clip is
        // remembered so the message can tell "never asked for" from "asked for while switched
        // off".
        if (!r.skipped) played.push_back(r.clip);
        if (r.skipped && r.clip == cmd.arg(0)) skipped = true;
    }
    std::string got =
        played.empty() ? std::string("no sounds played") : "only " + SomeNames(played);
    if (skipped) got += " (" + cmd.arg(0) + " was asked for while its sound was switched off)";
    return "expected sound " + cmd.arg(0) + " played, got " + got;
}

ScenarioRunner::Failure ScenarioRunner::ExpectMusic(const ScenarioCommand& cmd) {
    const AudioSystem& audio = host_.engine().audio();
    const std::string got = audio.IsMusicPlaying() ? "music " + audio.musicClip() : "no music";
    // "off" is a reserved word here, so a clip of that name cannot be expected.
    if (cmd.arg(0) == "off") {
        if (!audio.IsMusicPlaying()) return std::nullopt;
        return "expected no music, got " + got;
    }
    if (audio.IsMusicPlaying() && audio.musicClip() == cmd.arg(0)) return std::nullopt;
    return "expected music " + cmd.arg(0) + ", got " + got;
}

ScenarioRunner::Failure ScenarioRunner::ExpectCount(const ScenarioCommand& cmd) {
    const TypeInfo* type = TypeRegistry::Get().Find(cmd.arg(0));
    if (!type) return "expect count: unknown component kind " + cmd.arg(0);
    // Left empty when the text is not a whole number. The check then fails whatever the count:
    // "2.0" fails even with two components, and the message repeats the text as written.
    const auto want = ParseScenarioInteger(cmd.arg(1));
    // The active scene and every scene kept for objects that outlive scene changes.
    std::vector<Scene*> scenes = host_.engine().scenes().keptScenes();
    scenes.push_back(host_.scene());
    std::int64_t n = 0;
    for (Scene* s : scenes) {
        // There may be no active scene, in which case only the kept scenes are counted.
        if (!s) continue;
        // Inactive components are counted too. Destroyed ones can still be found in the scene, so
        // they are filtered out along with those on destroyed objects.
        for (Component* c : s->FindComponentsOfKind(*type, true))
            if (!c->IsDestroyed() && !c->gameObject().IsDestroyed()) ++n;
    }
    if (want && n == *want) return std::nullopt;
    return "expected " + cmd.arg(1) + " " + cmd.arg(0) + ", got " + std::to_string(n);
}

}  // namespace vk
