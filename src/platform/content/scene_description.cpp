/*
 * Turns a JSON object tree into an ObjectDescription tree, checking it against the type registry
 * so that a mistake is reported at its own place in the JSON. ReadObjectDescription reads one
 * object and recurses into its children; components go through ReadComponent and their event calls
 * through ReadBinding, which look a name up in the registry first and then read values by the
 * types found there. No scene object is made here. ForEachTemplateValue is a separate pass over a
 * finished description that lets a caller fill in the values that name templates.
 */
#include "platform/content/scene_description.h"

#include <cmath>
#include <string_view>

#include "platform/core/binding.h"

namespace vk {
namespace {

TypeDesc KindOnly(FieldKind kind) {
    TypeDesc d;
    d.kind = kind;
    return d;
}

// Parameters of the operations every object offers (binding.h), which no registry describes.
std::vector<TypeDesc> ObjectOperationParams(const std::string& op) {
    if (op == "SetActive") return {KindOnly(FieldKind::Bool)};
    // Any other operation counts as taking no arguments, so an object operation that gains a
    // parameter needs an entry here, or ReadBinding will reject its "args".
    return {};
}

// The dereference at the end relies on Fail not returning. Descriptions keep the address of the
// result, so registry entries must stay put while descriptions are in use.
const TypeInfo& ReadKind(const ContentReader& r) {
    const std::string name = r.String();
    const TypeInfo* type = TypeRegistry::Get().Find(name);
    if (!type) r.Fail("unknown component type \"" + name + "\"");
    return *type;
}

std::string Arguments(std::size_t n) {
    return std::to_string(n) + (n == 1 ? " argument" : " arguments");
}

// Joins the names for error messages: items a and b give "a, b", and an empty list gives "none".
template <class Items>
std::string NameList(const Items& items) {
    std::string out;
    for (const auto& item : items) out += (out.empty() ? "" : ", ") + item.name;
    return out.empty() ? "none" : out;
}

BindingDescription ReadBinding(const ContentReader& r, bool inTemplate) {
    r.AllowOnly({"target", "component", "op", "args"});
    BindingDescription b;
    b.where = r.location();
    // The target is read as a plain object reference even when "component" is given; the component
    // kind is kept apart in b.kind.
    b.target = ReadPathValue(r["target"], KindOnly(FieldKind::Object), inTemplate);
    const ContentReader opReader = r["op"];
    b.op = opReader.String();
    std::vector<TypeDesc> params;
    if (r.Has("component")) {
        b.kind = &ReadKind(r["component"]);
        const OpInfo* op = b.kind->FindOp(b.op);
        if (!op) {
            // Reported through opReader, so the error points at "op" and not at the whole binding.
            opReader.Fail(b.kind->name + " has no operation \"" + b.op +
                          "\" (operations: " + NameList(b.kind->ops) + ")");
        }
        params = op->params;
    } else {
        if (!IsObjectOperation(b.op)) {
            opReader.Fail("\"" + b.op +
                          "\" is not an operation of every object; name the \"component\" whose "
                          "operation it is");
        }
        params = ObjectOperationParams(b.op);
    }
    // "args" may be left out only when the operation has no parameters.
    if (!r.Has("args")) {
        if (!params.empty())
            r.Fail(b.op + " takes " + Arguments(params.size()) + "; give \"args\"");
        return b;
    }
    const ContentReader args = r["args"];
    args.ExpectArray();
    // The count must match exactly: SetActive with an empty list fails with "SetActive takes 1
    // argument, got 0". The loop below can then index both lists by i.
    if (args.size() != params.size()) {
        args.Fail(b.op + " takes " + Arguments(params.size()) + ", got " +
                  std::to_string(args.size()));
    }
    for (std::size_t i = 0; i < params.size(); ++i)
        b.args.push_back(ReadContentValue(args.at(i), params[i], inTemplate));
    return b;
}

ComponentDescription ReadComponent(const ContentReader& r, bool inTemplate) {
    r.AllowOnly({"type", "enabled", "fields", "bindings"});
    ComponentDescription c;
    c.where = r.location();
    const ContentReader typeReader = r["type"];
    c.type = &ReadKind(typeReader);
    // A kind without a create function can still be named by a binding's "component"; only listing
    // it under "components" is refused.
    if (!c.type->create)
        typeReader.Fail("component type \"" + c.type->name + "\" cannot be made from content");
    c.enabled = r.Bool("enabled", true);
    if (r.Has("fields")) {
        for (const auto& [name, value] : r["fields"].Members()) {
            const FieldInfo* field = c.type->FindField(name);
            if (!field) {
                value.Fail("unknown field \"" + name + "\" of " + c.type->name +
                           " (fields: " + NameList(c.type->fields) + ")");
            }
            if (field->readOnly || !field->set)
                value.Fail("field \"" + name + "\" of " + c.type->name + " is read-only");
            // The value is converted by the field's declared type here, so wiring gets it together
            // with the FieldInfo it belongs to.
            c.fields.push_back({field, ReadContentValue(value, field->type, inTemplate)});
        }
    }
    if (r.Has("bindings")) {
        for (const auto& [event, list] : r["bindings"].Members()) {
            EventDescription e;
            // The event name is not checked against the component type at this point; only the
            // name and its location are recorded.
            e.event = event;
            e.where = list.location();
            list.ExpectArray();
            for (std::size_t i = 0; i < list.size(); ++i)
                e.calls.push_back(ReadBinding(list.at(i), inTemplate));
            c.events.push_back(std::move(e));
        }
    }
    return c;
}

// Keeps positions and sizes inside the world, where everything downstream (the navigation grid,
// the physics index) can hold them.
Vec3 ReadInWorld(const ContentReader& r, std::string_view key, const Vec3& def) {
    if (!r.Has(key)) return def;
    const ContentReader value = r[key];
    const Vec3 v = value.Vector();
    for (int i = 0; i < 3; ++i) {
        // Written as a negated <= so that NaN fails too; a plain "greater than" test would let it
        // through. The limit itself is allowed, on both sides of 0.
        if (!(std::fabs(v[i]) <= kWorldExtent)) {
            value.Fail(std::string("outside the world: each of x, y and z must lie within ") +
                       std::to_string(static_cast<int>(kWorldExtent)) + " of 0");
        }
    }
    return v;
}

// Visits the value itself before its nested items, so templates inside lists are reached at any
// depth.
void ForEachTemplateIn(ContentValue& v, const std::function<void(ContentValue&)>& fn) {
    if (v.shape == ContentValue::Shape::Template) fn(v);
    for (ContentValue& item : v.items) ForEachTemplateIn(item, fn);
}

}  // namespace

ObjectDescription ReadObjectDescription(const ContentReader& r, bool inTemplate) {
    r.AllowOnly({"name", "tag", "layer", "active", "static", "position", "rotation", "scale",
                 "components", "children"});
    ObjectDescription o;
    o.where = r.location();
    const ContentReader nameReader = r["name"];
    o.name = nameReader.String();
    if (o.name.empty()) nameReader.Fail("an object needs a non-empty name");
    // Paths split on '/', so such a name could never be referred to.
    if (o.name.find('/') != std::string::npos) nameReader.Fail("object names cannot contain '/'");
    // Each default is the member's own initial value, which leaves ObjectDescription as the one
    // place where defaults are set.
    o.tag = r.String("tag", o.tag);
    o.layer = r.Int("layer", o.layer);
    o.active = r.Bool("active", o.active);
    o.isStatic = r.Bool("static", o.isStatic);
    o.position = ReadInWorld(r, "position", o.position);
    o.rotation = r.Vector("rotation", o.rotation);
    o.scale = ReadInWorld(r, "scale", o.scale);
    if (r.Has("components")) {
        const ContentReader list = r["components"];
        list.ExpectArray();
        for (std::size_t i = 0; i < list.size(); ++i)
            o.components.push_back(ReadComponent(list.at(i), inTemplate));
    }
    if (r.Has("children")) {
        const ContentReader list = r["children"];
        list.ExpectArray();
        for (std::size_t i = 0; i < list.size(); ++i) {
            o.children.push_back(ReadObjectDescription(list.at(i), inTemplate));
        }
    }
    return o;
}

// Covers field values, binding arguments and then the children, recursively. Binding targets are
// skipped because they are read as object references. The callback gets a mutable reference and
// may write into the description.
void ForEachTemplateValue(ObjectDescription& object, const std::function<void(ContentValue&)>& fn) {
    for (ComponentDescription& c : object.components) {
        for (FieldAssignment& f : c.fields) ForEachTemplateIn(f.value, fn);
        for (EventDescription& e : c.events) {
            for (BindingDescription& b : e.calls) {
                for (ContentValue& a : b.args) ForEachTemplateIn(a, fn);
            }
        }
    }
    for (ObjectDescription& child : object.children) ForEachTemplateValue(child, fn);
}

}  // namespace vk
