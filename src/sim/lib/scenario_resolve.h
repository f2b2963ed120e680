#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vk {

class Component;
class GameObject;
class Scene;
struct FieldInfo;
struct OpInfo;

// What a TARGET or OBJECT token names: a component, or an object when the token was an object
// path or ended on an object reference.
struct ScenarioTarget {
    GameObject* object = nullptr;
    Component* component = nullptr;
    std::string description;  // for messages: "RackManager.Vault", "Bank/Desk:Counter"
};

// A registered field reached through a dotted path, and the component that holds it.
struct ScenarioFieldSlot {
    Component* owner = nullptr;
    const FieldInfo* field = nullptr;
    std::string description;
};

// Token forms:
//   Kind                a component kind with a single instance in the scene
//   Kind.Ref.Ref        that component, then the reference fields named
//   PATH:Kind[.Ref...]  the component of that kind on the object at PATH
//   PATH                an object (a unique name, or "A/B/C" from a root)
// A token is read as a target when it holds ':' or its first dot-segment is a kind with an
// instance in the scene; otherwise it is an object path. On failure `error` says why.
std::optional<ScenarioTarget> ResolveScenarioTarget(Scene& scene, std::string_view token,
                                                    std::string& error);

// The object a token names; a target stands for the object its component sits on.
GameObject* ResolveScenarioObject(Scene& scene, std::string_view token, std::string& error);

// `path` is "Field" or "Ref.Ref.Field" from the target.
std::optional<ScenarioFieldSlot> ResolveScenarioField(const ScenarioTarget& target,
                                                      std::string_view path, std::string& error);

// The component of the target that offers `op`: the target's own component, or the only one on
// the target object that has it.
Component* ComponentWithOperation(const ScenarioTarget& target, std::string_view op,
                                  const OpInfo** info, std::string& error);

}  // namespace vk
