#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/content/content_value.h"
#include "platform/core/space.h"

namespace vk {

// One entry of an event's list: "when clicked, call Pause on GameManager's GameManager".
struct BindingDescription {
    ContentValue target;             // a reference
    const TypeInfo* kind = nullptr;  // null for the object's own operations
    std::string op;
    std::vector<ContentValue> args;
    ContentLocation where;
};

struct EventDescription {
    std::string event;
    std::vector<BindingDescription> calls;
    ContentLocation where;
};

struct FieldAssignment {
    const FieldInfo* field = nullptr;
    ContentValue value;
};

struct ComponentDescription {
    const TypeInfo* type = nullptr;
    bool enabled = true;
    std::vector<FieldAssignment> fields;
    std::vector<EventDescription> events;
    ContentLocation where;
};

// An OBJECT of a scene file, checked against the registry but not yet made.
struct ObjectDescription {
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    bool isStatic = false;
    Vec3 position{0.0f};
    Vec3 rotation{0.0f};  // local Euler angles in degrees
    Vec3 scale{1.0f};
    std::vector<ComponentDescription> components;
    std::vector<ObjectDescription> children;
    ContentLocation where;
};

// Reads an OBJECT; throws ContentError for anything that does not fit the format or the
// registry (unknown keys, component kinds, fields, operations, wrong value kinds).
ObjectDescription ReadObjectDescription(const ContentReader& json, bool inTemplate);

// Every template-valued part of a description, so the loader can point names at templates once
// it knows them all.
void ForEachTemplateValue(ObjectDescription& object, const std::function<void(ContentValue&)>& fn);

}  // namespace vk
