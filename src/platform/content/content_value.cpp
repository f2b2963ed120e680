/*
 * Carries a value from content to the game in two stages. Reading checks the JSON against a
 * TypeDesc and stores plain values at once, but keeps object paths and template names as text,
 * together with the place they came from. Resolving runs once the objects exist and the template
 * links are filled in, and turns paths into objects through a RefLookup. Reading throws on a
 * problem, while resolving returns it in the result, so the caller can choose between logging and
 * throwing. Lists recurse in both stages.
 */
#include "platform/content/content_value.h"

#include "platform/core/game_object.h"

namespace vk {
namespace {

std::string EnumNames(const EnumInfo& info) {
    std::string out;
    for (const auto& [name, value] : info.values) out += (out.empty() ? "" : ", ") + name;
    return out;
}

// Accepts a registered name or an integer. Without registered names a string is refused, and any
// number that fits an int is taken because there is nothing to compare it with.
Value ReadEnum(const ContentReader& r, const TypeDesc& type) {
    const EnumInfo* info = type.enumInfo;
    if (r.IsString()) {
        const std::string name = r.String();
        if (!info) r.Fail("this enum has no registered names; give its number");
        if (auto v = info->Find(name)) return Value(*v);
        r.Fail("\"" + name + "\" is not a " + info->name + " (valid: " + EnumNames(*info) + ")");
    }
    // Int() would refuse these values too, but testing here gives a message that can list the
    // valid names.
    if (!r.json().is_number_integer())
        r.Fail("expected " + DescribeKind(type) + ", got " + JsonKindName(r.json()));
    const int v = r.Int();
    // A number outside the enum would slip past every switch in game code.
    if (info) {
        bool known = false;
        for (const auto& [name, value] : info->values) known = known || value == v;
        if (!known)
            r.Fail(std::to_string(v) + " is not a " + info->name +
                   " value (valid: " + EnumNames(*info) + ")");
    }
    return Value(v);
}

ContentValue ReadRef(const ContentReader& r, const TypeDesc& type, bool inTemplate) {
    // Null keeps the Plain shape and a default Value, so resolving it does no lookup and cannot
    // fail.
    if (r.IsNull()) {
        ContentValue out;
        out.type = type;
        out.where = r.location();
        return out;
    }
    if (!r.IsObject()) r.Fail("expected " + DescribeKind(type) + ", got " + JsonKindName(r.json()));
    r.AllowOnly({"ref"});
    ContentValue out = ReadPathValue(r["ref"], type, inTemplate);
    // ReadPathValue recorded the place of the inner string. Problems found while resolving should
    // point at the whole reference instead; those thrown while reading still name the string.
    out.where = r.location();
    return out;
}

ContentValue ReadTemplateName(const ContentReader& r, const TypeDesc& type) {
    ContentValue out;
    out.type = type;
    out.where = r.location();
    // Set before the null test so that an explicit null resolves, through the Plain shape, to a
    // null pointer of the template type.
    out.plain = Value(static_cast<const ObjectTemplate*>(nullptr));
    if (r.IsNull()) return out;
    if (!r.IsObject()) r.Fail("expected " + DescribeKind(type) + ", got " + JsonKindName(r.json()));
    r.AllowOnly({"template"});
    out.text = r["template"].String();
    // `linked` is still null at this point. It must be filled in before resolving, or
    // ResolveContentValue reports the template as unknown.
    out.shape = ContentValue::Shape::Template;
    return out;
}

}  // namespace

ContentValue ReadPathValue(const ContentReader& r, const TypeDesc& type, bool inTemplate) {
    ContentValue out;
    out.shape = ContentValue::Shape::Ref;
    out.type = type;
    out.where = r.location();
    out.text = r.String();
    if (out.text.empty()) r.Fail("an empty path names no object");
    // "." is the root itself, so it falls under the same rule as "./Body". A path such as "Body"
    // passes either way, and whether it names an existing object is not checked until resolving.
    if ((out.text.starts_with("./") || out.text == ".") && !inTemplate) {
        r.Fail("\"./\" paths are relative to a template's root and only work inside templates");
    }
    return out;
}

std::string DescribeKind(const TypeDesc& type) {
    switch (type.kind) {
        case FieldKind::Bool:
            return "true or false";
        case FieldKind::Int:
            return "an integer";
        case FieldKind::Float:
            return "a number";
        case FieldKind::String:
            return "a string";
        case FieldKind::Enum:
            return type.enumInfo ? "a " + type.enumInfo->name + " name (" +
                                       EnumNames(*type.enumInfo) + ") or number"
                                 : "an enum number";
        case FieldKind::Vector:
            return "a vector [x, y, z]";
        case FieldKind::Object:
            return "an object reference {\"ref\": PATH} or null";
        case FieldKind::Component:
            return type.componentKind.empty() ? "a component reference {\"ref\": PATH} or null"
                                              : "a reference {\"ref\": PATH} to an object with a " +
                                                    type.componentKind + " component, or null";
        case FieldKind::Template:
            return "a template {\"template\": NAME} or null";
        case FieldKind::List: {
            // The copy keeps enumInfo and componentKind, so the element is described as precisely
            // as a single value would be. Clearing `element` ends the recursion: a list of lists
            // becomes a list of None and then None.
            TypeDesc element = type;
            element.kind = type.element;
            element.element = FieldKind::None;
            return "an array of " + DescribeKind(element);
        }
        case FieldKind::None:
            break;
    }
    return "nothing (this kind cannot be set from content)";
}

ContentValue ReadContentValue(const ContentReader& r, const TypeDesc& type, bool inTemplate) {
    ContentValue out;
    out.type = type;
    out.where = r.location();
    switch (type.kind) {
        case FieldKind::Bool:
            out.plain = Value(r.Bool());
            return out;
        case FieldKind::Int:
            out.plain = Value(r.Int());
            return out;
        case FieldKind::Float:
            out.plain = Value(r.Float());
            return out;
        case FieldKind::String:
            out.plain = Value(r.String());
            return out;
        case FieldKind::Enum:
            out.plain = ReadEnum(r, type);
            return out;
        case FieldKind::Vector:
            out.plain = Value(r.Vector());
            return out;
        case FieldKind::Object:
        case FieldKind::Component:
            return ReadRef(r, type, inTemplate);
        case FieldKind::Template:
            return ReadTemplateName(r, type);
        case FieldKind::List: {
            if (!r.IsArray())
                r.Fail("expected " + DescribeKind(type) + ", got " + JsonKindName(r.json()));
            // Tested before the loop, so even an empty array of such a kind is refused.
            if (type.element == FieldKind::List || type.element == FieldKind::None) {
                r.Fail("lists of this kind cannot be set from content");
            }
            // Elements are read with the list's own description moved down one level: for a list
            // of enums, [0, 2] checks both numbers against the same enumInfo.
            TypeDesc element = type;
            element.kind = type.element;
            element.element = FieldKind::None;
            out.shape = ContentValue::Shape::List;
            for (std::size_t i = 0; i < r.size(); ++i)
                out.items.push_back(ReadContentValue(r.at(i), element, inTemplate));
            return out;
        }
        case FieldKind::None:
            break;
    }
    r.Fail("this value cannot be set from content");
}

ResolveResult ResolveContentValue(const ContentValue& v, const RefLookup& lookup) {
    ResolveResult result;
    // Fills the shared result and returns a copy, so a failing branch can report in one statement.
    // `value` is meaningful only while `ok` is true.
    auto fail = [&result](const ContentLocation& where, std::string problem) {
        result.ok = false;
        result.where = where;
        result.problem = std::move(problem);
        return result;
    };
    switch (v.shape) {
        case ContentValue::Shape::Plain:
            result.value = v.plain;
            return result;
        case ContentValue::Shape::Template:
            if (!v.linked) return fail(v.where, "unknown template \"" + v.text + "\"");
            result.value = Value(v.linked);
            return result;
        case ContentValue::Shape::Ref: {
            RefTarget target = lookup.Find(v.text);
            // Must come before the test for a missing object, because a skipped target has no
            // object either. The null is typed to match the kind, Component or GameObject.
            if (target.skipped) {
                result.value = v.type.kind == FieldKind::Component
                                   ? Value(static_cast<Component*>(nullptr))
                                   : Value(static_cast<GameObject*>(nullptr));
                return result;
            }
            if (!target.object) return fail(v.where, target.error);
            if (v.type.kind == FieldKind::Component && !v.type.componentKind.empty()) {
                const TypeInfo* kind = TypeRegistry::Get().Find(v.type.componentKind);
                // A kind name the registry does not know gives null, and the object then passes
                // without this check.
                if (kind && !target.object->GetComponent(*kind)) {
                    return fail(v.where, "object " + target.object->Path() + " has no " +
                                             v.type.componentKind + " component");
                }
            }
            // A component reference also yields the object; GetComponent above only tests that the
            // component is there.
            result.value = Value(target.object);
            return result;
        }
        case ContentValue::Shape::List: {
            ValueList items;
            items.reserve(v.items.size());
            for (const ContentValue& item : v.items) {
                ResolveResult r = ResolveContentValue(item, lookup);
                // The first failing item ends the list, and its own place is passed up, so the
                // message points at that element and not at the whole array.
                if (!r.ok) return r;
                items.push_back(std::move(r.value));
            }
            result.value = Value(std::move(items));
            return result;
        }
    }
    // Each Shape returns above, so this is reached only by a value outside the enum.
    return fail(v.where, "unreadable value");
}

}  // namespace vk
