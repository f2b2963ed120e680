/*
 * Builds live objects from descriptions in two phases and resolves the paths that connect them.
 * CreateObjects makes the tree and records each component with its description; WireObjects then
 * walks that record. The split lets a reference name an object that comes later in the
 * description. The lookup passed in decides what a path means, and BuildProblems decides whether a
 * problem throws or is logged and skipped. The record holds pointers, so descriptions and
 * components must stay in place until wiring is done.
 */
#include "platform/content/scene_builder.h"

#include <optional>

#include "platform/base/log.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace vk {
namespace {

// When problems are logged, a bad value costs one field: it keeps what the component was created
// with, and the remaining fields are still set.
void WireFields(const ComponentDescription& desc, Component& component, const RefLookup& lookup,
                const BuildProblems& problems) {
    for (const FieldAssignment& f : desc.fields) {
        ResolveResult r = ResolveContentValue(f.value, lookup);
        if (!r.ok) {
            // r.where can lie inside the value, such as one element of a list, while a value that
            // resolves but does not fit is reported at the place of the whole value.
            problems.Report(r.where, r.problem);
            continue;
        }
        if (!f.field->set(component, r.value)) {
            problems.Report(f.value.where, ValueToText(r.value) + " does not fit field \"" +
                                               f.field->name + "\" of " + desc.type->name +
                                               "; expected " + DescribeKind(f.field->type));
        }
    }
}

// Null when a problem was reported.
std::optional<Binding> MakeBinding(const BindingDescription& b, const RefLookup& lookup,
                                   const BuildProblems& problems) {
    RefTarget target = lookup.Find(b.target.text);
    // A skipped target continues with a null object, so its arguments are still checked.
    if (!target.object && !target.skipped) {
        problems.Report(b.target.where, target.error);
        return std::nullopt;
    }
    Binding binding;
    binding.object = target.object;
    binding.op = b.op;
    if (b.kind && target.object) {
        binding.component = target.object->GetComponent(*b.kind);
        if (!binding.component) {
            problems.Report(b.target.where, "object " + target.object->Path() + " has no " +
                                                b.kind->name + " component");
            return std::nullopt;
        }
    }
    // Arguments are positional, so one that fails drops the whole call; leaving it out would shift
    // those after it.
    for (const ContentValue& arg : b.args) {
        ResolveResult r = ResolveContentValue(arg, lookup);
        if (!r.ok) {
            problems.Report(r.where, r.problem);
            return std::nullopt;
        }
        binding.args.push_back(std::move(r.value));
    }
    return binding;
}

void WireEvents(const ComponentDescription& desc, Component& component, const RefLookup& lookup,
                const BuildProblems& problems) {
    for (const EventDescription& e : desc.events) {
        for (const BindingDescription& b : e.calls) {
            std::optional<Binding> binding = MakeBinding(b, lookup, problems);
            if (!binding) continue;
            if (!component.Bind(e.event, std::move(*binding))) {
                problems.Report(
                    e.where, "component " + desc.type->name + " has no event \"" + e.event + "\"");
                // The remaining calls use the same event name and would only repeat this report.
                break;
            }
        }
    }
}

}  // namespace

// Throwing takes precedence. Otherwise control returns to the caller, which has to skip the bad
// item itself, and without a log the problem is dropped.
void BuildProblems::Report(const ContentLocation& where, const std::string& problem) const {
    if (throwing_) where.Fail(problem);
    if (log_) log_->Error(context_ + where.Describe(problem));
}

GameObject& CreateObjects(Scene& scene, const ObjectDescription& d, Transform* parent,
                          BuiltObjects& built) {
    GameObject& o = scene.CreateObject(d.name, parent);
    o.tag = d.tag;
    o.layer = d.layer;
    o.isStatic = d.isStatic;
    Transform& t = o.transform();
    t.SetLocalPosition(d.position);
    t.SetLocalRotation(EulerToQuat(d.rotation));
    t.SetLocalScale(d.scale);
    for (const ComponentDescription& c : d.components) {
        Component& made = o.Attach(c.type->create());
        // The object is not awake yet, so this only records the flag.
        if (!c.enabled) made.SetEnabled(false);
        // Stores the address of an element inside `d`, recording an object's components in
        // description order and before those of its children.
        built.components.emplace_back(&c, &made);
    }
    for (const ObjectDescription& child : d.children) CreateObjects(scene, child, &t, built);
    if (!d.active) o.SetActive(false);
    return o;
}

void WireObjects(const BuiltObjects& built, const RefLookup& lookup,
                 const BuildProblems& problems) {
    // Fields of all components are set before the first event is bound, so when problems throw, a
    // bad field surfaces ahead of any bad event.
    for (const auto& [desc, component] : built.components)
        WireFields(*desc, *component, lookup, problems);
    for (const auto& [desc, component] : built.components)
        WireEvents(*desc, *component, lookup, problems);
}

// Leaves `skipped` false, so a path that finds nothing comes back as a null object with the error
// text that callers report.
RefTarget SceneLookup::Find(const std::string& path) const {
    RefTarget t;
    t.object = scene_.Find(path, &t.error);
    return t;
}

RefTarget TemplateLookup::Find(const std::string& path) const {
    RefTarget t;
    if (path != "." && !path.starts_with("./")) {
        if (!sceneRefs_) {
            t.skipped = true;
            return t;
        }
        t.object = scene_.Find(path, &t.error);
        return t;
    }
    // "./Body/Hand": each name a child of the one before, starting at the copy's root.
    GameObject* at = &root_;
    // Skips the "./". For "./Body/Hand" the parts are 2 to 6 and 7 to 11, then start is 12 and the
    // loop ends. For "." and "./" the loop does not run and the root is the answer.
    std::size_t start = 2;
    while (start < path.size()) {
        std::size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        const std::string_view part(path.data() + start, slash - start);
        GameObject* next = nullptr;
        int matches = 0;
        // Goes through all children instead of stopping at the first match, so two siblings named
        // "Hand" are an error and not a choice by order.
        for (Transform* child : at->transform().children()) {
            if (child->gameObject().name == part) {
                next = &child->gameObject();
                ++matches;
            }
        }
        if (matches != 1) {
            t.error =
                "\"" + path + "\" does not resolve in template " + templateName_ + ": " +
                (matches == 0 ? "\"" + at->Path() + "\" has no child \"" + std::string(part) + "\""
                              : "\"" + at->Path() + "\" has " + std::to_string(matches) +
                                    " children named \"" + std::string(part) + "\"");
            return t;
        }
        at = next;
        start = slash + 1;
    }
    t.object = at;
    return t;
}

}  // namespace vk
