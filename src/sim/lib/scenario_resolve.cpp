/*
 * Turns script tokens into live objects, components and fields. ResolveScenarioTarget picks a
 * starting point (PATH:KIND, the only component of a kind, or an object path), and FollowAll then
 * walks the remaining segments through reference fields, one Follow for each. ResolveScenarioField
 * makes the same walk but stops before the last segment and returns the component and field it
 * names. Each step passes on a ScenarioTarget whose description grows with the path, so messages
 * name the exact place. On failure the result is empty and the reason is in `error`.
 */
#include "sim/lib/scenario_resolve.h"

#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/type_info.h"
#include "sim/lib/scenario_names.h"

namespace vk {
namespace {

std::string Quote(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

// Returns at least one segment, even for empty text, so segs[0] and segs.back() can be used
// directly. The views refer to the caller's text.
std::vector<std::string_view> SplitDots(std::string_view s) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = s.find('.', start);
        out.push_back(
            s.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        if (dot == std::string_view::npos) return out;
        start = dot + 1;
    }
}

bool HasEmptySegment(const std::vector<std::string_view>& segs) {
    for (auto s : segs) {
        if (s.empty()) return true;
    }
    return false;
}

template <class Member>
std::string NameList(const std::vector<Member>& members) {
    std::string out;
    for (const auto& m : members) out += (out.empty() ? "" : ", ") + m.name;
    return out.empty() ? "none" : out;
}

// Looks a member up on the target's component, or among the components of the target object
// when the token ended on an object.
template <class Info, class FindFn, class ListFn>
Component* ComponentWithMember(const ScenarioTarget& t, std::string_view name,
                               std::string_view what, FindFn find, ListFn list, const Info** info,
                               std::string& error) {
    // Once the token has settled on a component, only that one is searched; the other components
    // of its object are not tried.
    if (t.component) {
        *info = find(t.component->Type(), name);
        if (*info) return t.component;
        error = t.description + " has no " + std::string(what) + " " + Quote(name) + " (its " +
                std::string(what) + "s: " + list(t.component->Type()) + ")";
        return nullptr;
    }
    Component* found = nullptr;
    for (const auto& c : t.object->components()) {
        if (c->IsDestroyed()) continue;
        const Info* i = find(c->Type(), name);
        if (!i) continue;
        // The scan goes on after a first match so that a second one is noticed instead of the
        // component order deciding. On ambiguity `*info` is already set although the result is
        // null, so callers must test the returned component first.
        if (found) {
            error = std::string(what) + " " + Quote(name) + " on " + t.description +
                    " is ambiguous: both " + found->Type().name + " and " + c->Type().name +
                    " have it; write " + t.object->Path() + ":KIND";
            return nullptr;
        }
        found = c.get();
        *info = i;
    }
    if (!found)
        error =
            "no component on " + t.description + " has a " + std::string(what) + " " + Quote(name);
    return found;
}

Component* ComponentWithField(const ScenarioTarget& t, std::string_view name,
                              const FieldInfo** info, std::string& error) {
    return ComponentWithMember<FieldInfo>(
        t, name, "field", [](const TypeInfo& ty, std::string_view n) { return ty.FindField(n); },
        [](const TypeInfo& ty) { return NameList(ty.fields); }, info, error);
}

// Compares addresses only and never reads through `object`, so it may be given a pointer to an
// object already freed.
bool IsLiveObject(const Scene& scene, const GameObject* object) {
    for (const auto& o : scene.objects()) {
        if (o.get() == object) return true;
    }
    return false;
}

// Like IsLiveObject, this only compares the pointer, which may be dangling.
bool IsLiveComponent(const Scene& scene, const Component* component) {
    for (const auto& o : scene.objects()) {
        for (const auto& c : o->components()) {
            if (c.get() == component) return true;
        }
    }
    return false;
}

// Entry N of a list of objects or components (a queue, a row of anchors).
std::optional<Value> ListEntry(const Value& list, std::size_t index, const std::string& desc,
                               std::string& error) {
    // A value that holds no list counts as an empty one, so even index 0 is reported as past the
    // end.
    const ValueList* entries = list.Get<ValueList>();
    const std::size_t count = entries ? entries->size() : 0;
    if (index >= count) {
        error = desc + " is past the end: the list holds " + std::to_string(count) +
                (count == 1 ? " entry" : " entries");
        return std::nullopt;
    }
    return (*entries)[index];
}

// Takes one step from a target through a field that refers to an object or component. The checks
// run from syntax through lookup and declared type to the value itself, so each message names the
// first thing that is wrong.
std::optional<ScenarioTarget> Follow(const ScenarioTarget& from, std::string_view segment,
                                     std::string& error) {
    const ScenarioSegment seg = SplitScenarioIndex(segment);
    if (!seg.wellFormed) {
        error = Quote(segment) + " is not FIELD or FIELD[N] (N a whole number from 0)";
        return std::nullopt;
    }
    const std::string_view name = seg.name;
    const FieldInfo* field = nullptr;
    Component* owner = ComponentWithField(from, name, &field, error);
    if (!owner) return std::nullopt;
    const std::string desc = from.description + "." + std::string(segment);
    const bool listed = field->type.kind == FieldKind::List;
    // For a list it is the kind of its entries that matters, since one entry is what the walk
    // continues from.
    const FieldKind kind = listed ? field->type.element : field->type.kind;
    // An index must be written exactly when the field is a list: both an index on a plain field
    // and a list without one are refused.
    if (seg.index.has_value() != listed) {
        error = seg.index ? from.description + "." + std::string(name) + " is not a list"
                          : desc + " is a list: pick an entry with " + std::string(name) + "[N]";
        return std::nullopt;
    }
    if (kind != FieldKind::Object && kind != FieldKind::Component) {
        error = desc + " holds " + std::string(FieldKindName(kind)) +
                " values, not an object or component";
        return std::nullopt;
    }
    Value v = field->get(*owner);
    if (seg.index) {
        // The entry is a copy of its own, so it can replace `v`, which holds the list it came
        // from.
        auto entry = ListEntry(v, *seg.index, desc, error);
        if (!entry) return std::nullopt;
        v = std::move(*entry);
    }
    // A field may still hold an object the scene has freed since: look for it among the live
    // ones before touching it.
    Scene& scene = owner->gameObject().scene();
    if (auto* o = v.Get<GameObject*>(); o && *o) {
        // The order matters: IsDestroyed reads the object, so it may run only after the object has
        // been found among the live ones.
        if (!IsLiveObject(scene, *o) || (*o)->IsDestroyed()) {
            error = desc + " refers to a destroyed object";
            return std::nullopt;
        }
        // With no component set, the next segment is looked up among all components of this
        // object.
        return ScenarioTarget{*o, nullptr, desc};
    }
    if (auto* c = v.Get<Component*>(); c && *c) {
        if (!IsLiveComponent(scene, *c) || (*c)->IsDestroyed()) {
            error = desc + " refers to a destroyed component";
            return std::nullopt;
        }
        return ScenarioTarget{&(*c)->gameObject(), *c, desc};
    }
    // Reached when the reference is null or the value holds neither kind of pointer.
    error = desc + " is null";
    return std::nullopt;
}

// Walks segments from `from` up to but not including `to`. When the two are equal, the starting
// target comes back unchanged, which is how a bare KIND or a one-name field path works.
std::optional<ScenarioTarget> FollowAll(ScenarioTarget t, const std::vector<std::string_view>& segs,
                                        std::size_t from, std::size_t to, std::string& error) {
    for (std::size_t i = from; i < to; ++i) {
        auto next = Follow(t, segs[i], error);
        if (!next) return std::nullopt;
        t = std::move(*next);
    }
    return t;
}

std::optional<ScenarioTarget> ResolveKindOnPath(Scene& scene, std::string_view token,
                                                std::size_t colon, std::string& error) {
    const std::string_view path = token.substr(0, colon);
    const auto segs = SplitDots(token.substr(colon + 1));
    if (path.empty() || HasEmptySegment(segs)) {
        error = Quote(token) + " is not PATH:KIND or PATH:KIND.FIELD";
        return std::nullopt;
    }
    GameObject* object = scene.Find(path, &error);
    if (!object) return std::nullopt;
    const TypeInfo* type = TypeRegistry::Get().Find(segs[0]);
    if (!type) {
        error = Quote(segs[0]) + " is not a component kind";
        return std::nullopt;
    }
    Component* c = object->GetComponent(*type);
    if (!c) {
        error = "no " + type->name + " component on " + object->Path();
        return std::nullopt;
    }
    // Segment 0 was the kind, so the walk starts at 1.
    return FollowAll({object, c, std::string(path) + ":" + type->name}, segs, 1, segs.size(),
                     error);
}

}  // namespace

// A first segment that names a kind with instances in the scene wins over an object of the same
// name. If there are none, the whole token is tried as an object path.
std::optional<ScenarioTarget> ResolveScenarioTarget(Scene& scene, std::string_view token,
                                                    std::string& error) {
    if (token.empty()) {
        error = "an empty name";
        return std::nullopt;
    }
    if (const std::size_t colon = token.find(':'); colon != std::string_view::npos) {
        return ResolveKindOnPath(scene, token, colon, error);
    }
    const auto segs = SplitDots(token);
    const TypeInfo* type = TypeRegistry::Get().Find(segs[0]);
    // A hidden panel's components still count: scripts look at inactive things too.
    const std::vector<Component*> instances =
        type ? scene.FindComponentsOfKind(*type, true) : std::vector<Component*>{};
    if (instances.empty()) {
        GameObject* object = scene.Find(token, &error);
        if (!object) {
            // The token may have been meant either way, so the message mentions the missing
            // component besides the failed object search.
            if (type) error += "; and there is no " + type->name + " component in the scene";
            return std::nullopt;
        }
        return ScenarioTarget{object, nullptr, std::string(token)};
    }
    // Checked only now, because an object path is handed to Find whole, with its dots.
    if (HasEmptySegment(segs)) {
        error = Quote(token) + " has an empty field name";
        return std::nullopt;
    }
    // A bare kind must identify a single component. The message shows two of the paths so the
    // script can be changed to PATH:KIND.
    if (instances.size() > 1) {
        error = type->name + " is ambiguous: " + std::to_string(instances.size()) +
                " in the scene (" + instances[0]->gameObject().Path() + ", " +
                instances[1]->gameObject().Path() + (instances.size() > 2 ? ", ..." : "") +
                "); write PATH:" + type->name;
        return std::nullopt;
    }
    Component* c = instances[0];
    return FollowAll({&c->gameObject(), c, type->name}, segs, 1, segs.size(), error);
}

// A token that ends on a component gives the object carrying it. Null means failure, with the
// reason in `error`.
GameObject* ResolveScenarioObject(Scene& scene, std::string_view token, std::string& error) {
    auto target = ResolveScenarioTarget(scene, token, error);
    return target ? target->object : nullptr;
}

std::optional<ScenarioFieldSlot> ResolveScenarioField(const ScenarioTarget& target,
                                                      std::string_view path, std::string& error) {
    const auto segs = SplitDots(path);
    if (HasEmptySegment(segs)) {
        error = "field " + Quote(path) + " has an empty name in it";
        return std::nullopt;
    }
    // For "A.B.C" this follows A and B, and C is then looked up on what B refers to. With one
    // segment nothing is followed and the holder is the target itself.
    auto holder = FollowAll(target, segs, 0, segs.size() - 1, error);
    if (!holder) return std::nullopt;
    // Only a well-formed index is caught here; something like "List[x]" has none and fails in the
    // field lookup below.
    if (SplitScenarioIndex(segs.back()).index) {
        error = "field " + Quote(path) +
                " ends on a list entry; an index leads on to an object (List[N].Field)";
        return std::nullopt;
    }
    const FieldInfo* field = nullptr;
    Component* owner = ComponentWithField(*holder, segs.back(), &field, error);
    if (!owner) return std::nullopt;
    // The last field may be of any kind, since it is handed back and not followed.
    return ScenarioFieldSlot{owner, field, holder->description + "." + std::string(segs.back())};
}

// Follows the same rules as fields: only the component when one is set, otherwise a single match
// among the object's components. `*info` may be used only when the result is not null.
Component* ComponentWithOperation(const ScenarioTarget& target, std::string_view op,
                                  const OpInfo** info, std::string& error) {
    return ComponentWithMember<OpInfo>(
        target, op, "operation",
        [](const TypeInfo& ty, std::string_view n) { return ty.FindOp(n); },
        [](const TypeInfo& ty) { return NameList(ty.ops); }, info, error);
}

}  // namespace vk
