#pragma once

// Scene files describe a scene's objects and templates in JSON:
//
//   {
//     "include": ["ui/hud.json"],      optional: files (relative to the content root) whose
//                                      "objects" and "templates" join this scene
//     "objects": [ OBJECT, ... ],
//     "templates": { "CustomerA": OBJECT, ... }
//   }
//
//   OBJECT = {
//     "name": "Desk",                  required; no '/'
//     "tag": "Untagged", "layer": 0, "active": true, "static": false,
//     "position": [0, 0, 0], "rotation": [pitch, yaw, roll], "scale": [1, 1, 1],
//                                      local to the parent; rotation in degrees
//     "components": [ {
//         "type": "Text",              a registered component kind
//         "enabled": true,
//         "fields": { "text": "Hello", "Limit": 5000, "Kind": "Deposit",
//                     "Vault": {"ref": "Bank/Vault"}, "Prefab": {"template": "CustomerA"},
//                     "Spots": [{"ref": "Q/Spot1"}, {"ref": "Q/Spot2"}], "Offset": [0, 1, 2] },
//         "bindings": { "onClick": [
//             {"target": "GameManager", "component": "GameManager", "op": "Pause", "args": []},
//             {"target": "PausePanel", "op": "SetActive", "args": [true]} ] } } ],
//     "children": [ OBJECT, ... ]
//   }
//
// Field values follow the field's kind: bool true/false; int a JSON integer (1.5 and 2.0 are
// rejected); float any number; string; enum a value name or one of its numbers; vector
// [x, y, z]; object and component references {"ref": PATH} or null; template
// {"template": NAME} or null; lists as arrays of these. A component reference must point at an
// object that has a component of the field's kind.
//
// PATH is '/'-separated object names: the first may be any object of the scene, each further
// one a child of the one before (Scene::Find); missing or ambiguous paths are errors. References
// resolve after every object of the scene and its includes exists, so order does not matter.
// Inside a template, "./Body/Hand" starts at the template copy's root ("." is the root itself)
// and each name is a child; other paths resolve in the scene when the template is instantiated.
//
// Bindings: "target" is a PATH, "component" a kind on the target (left out for the operations
// every object has, such as SetActive), "op" an operation of that kind, "args" converted to the
// operation's parameter kinds. The component holding "bindings" must accept the event name in
// its Bind().
//
// Files may contain // and /* */ comments; a key written twice in one object is an error.
// Included files come before the including file, as if written at its top; their objects are
// made and woken in that order. A file may be included only once per scene.
//
// Every problem throws ContentError reading "FILE: JSONPATH: PROBLEM". Loading checks all files,
// kinds, fields, values and templates before it touches the scene (each template is built once
// into a scratch scene). Problems that need the live objects (a path that does not resolve, a
// missing component, an event the component lacks) are found after the objects exist; the load
// then hands the objects it made to Scene::Destroy (none of them has woken) so they go at the
// next frame, and throws.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/content_error.h"
#include "platform/content/scene_files.h"

namespace vk {

class GameObject;
class ObjectTemplate;
class Scene;

// What a scene file made.
struct SceneContent {
    std::vector<GameObject*> roots;  // root objects in file order, as loaded
    std::vector<std::string> files;  // every file read, named as errors name them
    // Templates by name; they live as long as the scene.
    std::map<std::string, const ObjectTemplate*, std::less<>> templates;

    const ObjectTemplate* FindTemplate(std::string_view name) const;
};

// Creates the scene's objects from `file` (relative to `contentRoot`, or absolute), wires fields,
// bindings and templates, then awakens the roots (Scene::Awaken) in file order. Component kinds
// must be registered (TypeOf<T>()) before. Throws ContentError.
SceneContent LoadSceneFile(Scene& scene, const std::filesystem::path& contentRoot,
                           const std::filesystem::path& file);
// The same from files already read (ReadSceneFiles), for a caller that looked them over first.
SceneContent LoadSceneFiles(Scene& scene, const std::vector<SceneFile>& files);

}  // namespace vk
