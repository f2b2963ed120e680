/*
 * Converts between the text of script tokens and the typed values held by fields and parameters,
 * with the field's TypeDesc choosing the rules. Writing goes through ScenarioTokenToValue,
 * checking through ScenarioValueMatches, and messages and captured variables through
 * DescribeScenarioValue. The first two share the parsers for enums and vectors, so both read such
 * text the same way. Object and component names are looked up in the scene passed in, at the
 * moment of the call. Nothing is kept between calls.
 */
#include "sim/lib/scenario_values.h"

#include <cfloat>
#include <cmath>
#include <limits>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object_template.h"
#include "sim/lib/scenario_numbers.h"
#include "sim/lib/scenario_resolve.h"

namespace vk {
namespace {

std::string QuoteToken(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

// Only the bare word counts; a quoted "null" is looked up as a name like any other.
bool IsNull(const ScenarioToken& t) {
    return !t.quoted && t.text == "null";
}

// Reads exactly three numbers, or nothing. For "1,2,3" the text shrinks to "2,3" and then "3".
std::optional<Vec3> ParseVector(std::string_view text) {
    float xyz[3];
    for (int i = 0; i < 3; ++i) {
        // x and y end at a comma; z ends the text.
        const std::size_t comma = text.find(',');
        // One test refuses both wrong lengths: "1,2" has no comma after y, and "1,2,3,4" still has
        // one after z.
        if ((i < 2) == (comma == std::string_view::npos)) return std::nullopt;
        auto n = ParseScenarioNumber(text.substr(0, comma));
        // The limit is checked before narrowing, because a double such as 1e39 does not fit a
        // float.
        if (!n || std::abs(*n) > FLT_MAX) return std::nullopt;
        xyz[i] = static_cast<float>(*n);
        text = i < 2 ? text.substr(comma + 1) : std::string_view();
    }
    return Vec3(xyz[0], xyz[1], xyz[2]);
}

// A name wins over a number. With names for 0 to 2, "2" is accepted and "7" is refused, since
// NameOf(7) gives back just "7". An enum without listed names takes any number that fits an int.
std::optional<int> EnumValue(const TypeDesc& type, std::string_view text) {
    if (type.enumInfo) {
        if (auto v = type.enumInfo->Find(text)) return v;
    }
    auto n = ParseScenarioInteger(text);
    if (!n || *n < std::numeric_limits<int>::min() || *n > std::numeric_limits<int>::max())
        return std::nullopt;
    const int v = static_cast<int>(*n);
    // A number outside the enum's names would make a value the game never expects.
    if (type.enumInfo && !type.enumInfo->values.empty() &&
        type.enumInfo->NameOf(v) == std::to_string(v)) {
        return std::nullopt;
    }
    return v;
}

std::string EnumNames(const TypeDesc& type) {
    std::string out;
    if (type.enumInfo) {
        for (const auto& [name, value] : type.enumInfo->values)
            out += (out.empty() ? "" : ", ") + name;
    }
    return out;
}

// Widens ints and floats to double so that both compare by one rule. A value of another type, or
// an empty one, gives nothing and so matches no number.
std::optional<double> AsNumber(const Value& v) {
    if (auto* i = v.Get<int>()) return *i;
    if (auto* f = v.Get<float>()) return *f;
    return std::nullopt;
}

// Null means either that the type names no kind or that the kind is not registered; callers then
// accept any component.
const TypeInfo* WantedKind(const TypeDesc& type) {
    return type.componentKind.empty() ? nullptr : TypeRegistry::Get().Find(type.componentKind);
}

// Turns a token into a component in two steps: the component it names, if that is of the wanted
// kind, else the wanted kind on the target's object. So where a Text is wanted, a plain path is
// enough, and so is the path of another component beside it.
std::optional<Value> ComponentFromToken(const TypeDesc& type, const ScenarioToken& token,
                                        Scene& scene, std::string& error) {
    auto target = ResolveScenarioTarget(scene, token.text, error);
    if (!target) return std::nullopt;
    const TypeInfo* want = WantedKind(type);
    if (target->component && (!want || want->isInstance(*target->component)))
        return Value(target->component);
    if (want) {
        if (Component* c = target->object->GetComponent(*want)) return Value(c);
        error = "no " + want->name + " component on " + target->description;
        return std::nullopt;
    }
    // Without a wanted kind, a plain object gives no way to choose among its components.
    error = target->description + " is an object, and a component is wanted here; write PATH:KIND";
    return std::nullopt;
}

}  // namespace

// On failure `error` says what was expected, or carries the resolver's own message. Nothing is
// written to a field here; that is left to the caller.
std::optional<Value> ScenarioTokenToValue(const TypeDesc& type, const ScenarioToken& token,
                                          Scene& scene, std::string& error) {
    const std::string& t = token.text;
    switch (type.kind) {
        case FieldKind::Bool:
            if (auto b = ParseScenarioBool(t)) return Value(*b);
            error = "expected true or false, got " + QuoteToken(t);
            return std::nullopt;
        case FieldKind::Int:
            // The parsed number can be wider than an int, so 2147483648 is refused here instead of
            // wrapping to a negative value.
            if (auto n = ParseScenarioInteger(t); n && *n >= std::numeric_limits<int>::min() &&
                                                  *n <= std::numeric_limits<int>::max()) {
                return Value(static_cast<int>(*n));
            }
            error = "expected a whole number, got " + QuoteToken(t);
            return std::nullopt;
        case FieldKind::Float:
            if (auto n = ParseScenarioNumber(t); n && std::abs(*n) <= FLT_MAX)
                return Value(static_cast<float>(*n));
            error = "expected a number, got " + QuoteToken(t);
            return std::nullopt;
        case FieldKind::String:
            // Any text will do, quoted or not, so a bare null here is the four-letter string.
            return Value(t);
        case FieldKind::Enum:
            // Enums travel as plain ints, which is also the form ScenarioValueMatches reads back.
            if (auto v = EnumValue(type, t)) return Value(*v);
            error = "expected one of " +
                    (type.enumInfo ? type.enumInfo->name + " " : std::string()) + "(" +
                    EnumNames(type) + "), got " + QuoteToken(t);
            return std::nullopt;
        case FieldKind::Vector:
            if (auto v = ParseVector(t)) return Value(*v);
            error = "expected a vector x,y,z, got " + QuoteToken(t);
            return std::nullopt;
        case FieldKind::Object: {
            // An empty Value stands for a null reference. This comes before the lookup, which
            // would take the word for an object's name.
            if (IsNull(token)) return Value();
            GameObject* o = ResolveScenarioObject(scene, t, error);
            if (!o) return std::nullopt;
            return Value(o);
        }
        case FieldKind::Component:
            if (IsNull(token)) return Value();
            return ComponentFromToken(type, token, scene, error);
        case FieldKind::Template:
        case FieldKind::List:
        case FieldKind::None:
            break;
    }
    // Templates and lists end up here, although ScenarioValueMatches can still compare them.
    error = std::string(FieldKindName(type.kind)) + " values cannot be written in a script";
    return std::nullopt;
}

// False covers both a plain mismatch and an expectation that cannot be read. `why` is set only in
// some of the unreadable cases and is otherwise left as the caller passed it.
bool ScenarioValueMatches(const TypeDesc& type, const Value& got, const ScenarioToken& expected,
                          Scene& scene, std::string& why) {
    const std::string& e = expected.text;
    switch (type.kind) {
        case FieldKind::Bool: {
            auto want = ParseScenarioBool(e);
            auto* b = got.Get<bool>();
            return want && b && *want == *b;
        }
        case FieldKind::Int:
        // Ints share the float rule, so an int field of 5 matches 5.00005 (off by 0.00005, within
        // 0.0001) but not 5.4.
        case FieldKind::Float: {
            auto want = ParseScenarioNumber(e);
            auto have = AsNumber(got);
            if (!want) why = QuoteToken(e) + " is not a number";
            return want && have && std::abs(*have - *want) <= kScenarioTolerance;
        }
        case FieldKind::String: {
            auto* s = got.Get<std::string>();
            return s && *s == e;
        }
        case FieldKind::Enum: {
            auto want = EnumValue(type, e);
            auto* i = got.Get<int>();
            if (!want) why = QuoteToken(e) + " is not one of " + EnumNames(type);
            return want && i && *want == *i;
        }
        case FieldKind::Vector: {
            auto want = ParseVector(e);
            auto* v = got.Get<Vec3>();
            if (!want) why = QuoteToken(e) + " is not a vector x,y,z";
            if (!want || !v) return false;
            // The tolerance holds for each axis on its own, not for the distance between the
            // points.
            for (int k = 0; k < 3; ++k) {
                if (std::abs(static_cast<double>((*v)[k]) - (*want)[k]) > kScenarioTolerance)
                    return false;
            }
            return true;
        }
        case FieldKind::Object:
        case FieldKind::Component: {
            GameObject* const* o = got.Get<GameObject*>();
            Component* const* c = got.Get<Component*>();
            // A component is reduced to its object, so a component field can be checked against a
            // plain object path. An empty value and a null pointer of either type both become null
            // here.
            GameObject* gotObject = o ? *o : (c && *c ? &(*c)->gameObject() : nullptr);
            if (IsNull(expected)) return gotObject == nullptr;
            std::string error;
            auto target = ResolveScenarioTarget(scene, e, error);
            if (!target) {
                why = "the expected " + QuoteToken(e) + " names nothing: " + error;
                return false;
            }
            // When both sides are components they must be the same one; two components on one
            // object differ. In the other cases it is enough that the objects agree.
            if (target->component && c) return *c == target->component;
            return gotObject == target->object;
        }
        case FieldKind::Template: {
            auto* t = got.Get<const ObjectTemplate*>();
            if (IsNull(expected)) return t && !*t;
            // Templates are compared by name, not by identity.
            return t && *t && (*t)->Name() == e;
        }
        case FieldKind::List:
            // A list must match character for character the text that ValueToText writes for it.
            return ValueToText(got) == e;
        case FieldKind::None:
            break;
    }
    return false;
}

std::string DescribeScenarioValue(const TypeDesc& type, const Value& value) {
    // `let` stores this text, so an enum captured by name can be read again by EnumValue. An enum
    // value that is not held as an int falls through to the general text.
    if (type.kind == FieldKind::Enum && type.enumInfo) {
        if (auto* i = value.Get<int>()) return type.enumInfo->NameOf(*i);
    }
    return ValueToText(value);
}

}  // namespace vk
