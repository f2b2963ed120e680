/*
 * Holds the run-time descriptions of types, with their fields, operations and enums, and turns
 * field values into text. TypeRegistry owns each TypeInfo and finds it by C++ type or by name;
 * code that has one then looks up fields and operations in it by name. Lookups that find nothing
 * return null or an empty optional. The first registration of a type wins, so references handed
 * out earlier stay good when it is added again.
 */
#include "platform/core/type_info.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object_template.h"

namespace vk {

std::string_view FieldKindName(FieldKind kind) {
    switch (kind) {
        case FieldKind::None:
            return "none";
        case FieldKind::Bool:
            return "bool";
        case FieldKind::Int:
            return "int";
        case FieldKind::Float:
            return "float";
        case FieldKind::String:
            return "string";
        case FieldKind::Enum:
            return "enum";
        case FieldKind::Vector:
            return "vector";
        case FieldKind::Object:
            return "object";
        case FieldKind::Component:
            return "component";
        case FieldKind::Template:
            return "template";
        case FieldKind::List:
            return "list";
    }
    // Reached only by a value outside the listed kinds, such as a bad cast.
    return "none";
}

namespace {
std::string FloatText(float f) {
    char buf[32];
    // %g keeps six significant digits and drops trailing zeros: 2.0 prints as 2 and 1234567 as
    // 1.23457e+06. The text is therefore not an exact copy of the value.
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(f));
    return buf;
}
}  // namespace

std::string ValueToText(const Value& value) {
    struct Visitor {
        std::string operator()(std::monostate) const { return "none"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int i) const { return std::to_string(i); }
        std::string operator()(float f) const { return FloatText(f); }
        // Quotes inside the string are not escaped, so the text is for reading and not for parsing
        // back.
        std::string operator()(const std::string& s) const { return "\"" + s + "\""; }
        std::string operator()(const Vec3& p) const {
            return "(" + FloatText(p.x) + ", " + FloatText(p.y) + ", " + FloatText(p.z) + ")";
        }
        std::string operator()(GameObject* o) const { return o ? o->Path() : "null"; }
        std::string operator()(Component* c) const {
            return c ? c->gameObject().Path() + ":" + c->Type().name : "null";
        }
        std::string operator()(const ObjectTemplate* t) const { return t ? t->Name() : "null"; }
        std::string operator()(const ValueList& l) const {
            std::string out = "[";
            for (std::size_t i = 0; i < l.size(); ++i) {
                if (i) out += ", ";
                // Goes through ValueToText again, so items are written by the same rules as single
                // values: two ints give [1, 2].
                out += ValueToText(l[i]);
            }
            return out + "]";
        }
    };
    // The overload is picked by the type held. An unrelated pointer type added to Value without
    // its own overload would convert to bool and print as true or false.
    return std::visit(Visitor{}, value.v);
}

std::optional<int> EnumInfo::Find(std::string_view text) const {
    for (const auto& [n, v] : values) {
        // When a name is listed twice, the first entry decides.
        if (n == text) return v;
    }
    return std::nullopt;
}

std::string EnumInfo::NameOf(int value) const {
    for (const auto& [n, v] : values) {
        if (v == value) return n;
    }
    // A number without a name is given as its digits, so 7 becomes "7" and the caller still has
    // something to show.
    return std::to_string(value);
}

const FieldInfo* TypeInfo::FindField(std::string_view field) const {
    auto it = std::find_if(fields.begin(), fields.end(),
                           [&](const FieldInfo& f) { return f.name == field; });
    // Points into the `fields` vector, so it holds only as long as that vector is not changed.
    return it == fields.end() ? nullptr : &*it;
}

const OpInfo* TypeInfo::FindOp(std::string_view op) const {
    auto it = std::find_if(ops.begin(), ops.end(), [&](const OpInfo& o) { return o.name == op; });
    return it == ops.end() ? nullptr : &*it;
}

TypeRegistry& TypeRegistry::Get() {
    // Built on first use, so code that runs during static initialisation in another source file
    // can already register types.
    static TypeRegistry registry;
    return registry;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

const TypeInfo& TypeRegistry::Add(std::unique_ptr<TypeInfo> info) {
    // A type added again keeps its first description; the new one is freed on return.
    if (const TypeInfo* existing = Find(info->cppType)) return *existing;
    // Taken before the move below. The object itself stays where it is when its unique_ptr changes
    // hands, so this pointer remains good.
    const TypeInfo* raw = info.get();
    byType_[info->cppType] = raw;
    if (byName_.count(info->name)) {
        // Two kinds with one name (test kinds in separate files): the first keeps the name.
        unnamed_.push_back(std::move(info));
    } else {
        byName_[info->name] = std::move(info);
    }
    return *raw;
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
    std::vector<const TypeInfo*> out;
    for (const auto& [n, t] : byName_) out.push_back(t.get());
    // Sorted by name, so the result does not depend on the order in which the map is walked.
    std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->name < b->name; });
    return out;
}

const EnumInfo& TypeRegistry::AddEnum(std::type_index type, EnumInfo info) {
    auto& slot = enums_[type];
    // The lookup above creates an empty slot for a new type. A filled one is left alone, so
    // references returned earlier stay valid.
    if (!slot) slot = std::make_unique<EnumInfo>(std::move(info));
    return *slot;
}

const EnumInfo* TypeRegistry::FindEnum(std::type_index type) const {
    auto it = enums_.find(type);
    return it == enums_.end() ? nullptr : it->second.get();
}

}  // namespace vk
