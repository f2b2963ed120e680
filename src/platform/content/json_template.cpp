/*
 * Makes copies of a described object in two steps: create the whole tree, then wire its fields and
 * events, with the new root as the start of "./" paths.
 */
#include "platform/content/json_template.h"

#include "platform/content/scene_builder.h"
#include "platform/core/scene.h"

namespace vk {

GameObject& JsonTemplate::Build(Scene& scene, Transform* parent) const {
    BuiltObjects built;
    GameObject& root = CreateObjects(scene, root_, parent, built);
    WireObjects(built, TemplateLookup(scene, root, name_, /*sceneRefs=*/true),
                BuildProblems::Logging(scene.services().log, "template " + name_ + ": "));
    return root;
}

// Leaves the test copy in `scratch`.
void JsonTemplate::Check(Scene& scratch) const {
    BuiltObjects built;
    GameObject& root = CreateObjects(scratch, root_, nullptr, built);
    WireObjects(built, TemplateLookup(scratch, root, name_, /*sceneRefs=*/false),
                BuildProblems::Throwing());
}

}  // namespace vk
