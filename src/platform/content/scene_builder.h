#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "platform/content/scene_description.h"

namespace vk {

class Component;
class GameObject;
class Log;
class Scene;
class Transform;

// How problems found while wiring are reported: thrown while a scene loads, logged (and the
// value left alone) when a template is instantiated during play, where nothing may throw.
class BuildProblems {
  public:
    static BuildProblems Throwing() { return BuildProblems(nullptr, {}, true); }
    static BuildProblems Logging(Log* log, std::string context) {
        return BuildProblems(log, std::move(context), false);
    }

    void Report(const ContentLocation& where, const std::string& problem) const;

  private:
    BuildProblems(Log* log, std::string context, bool throwing)
        : log_(log), context_(std::move(context)), throwing_(throwing) {}
    Log* log_;
    std::string context_;
    bool throwing_;
};

// Objects made from descriptions whose fields and bindings are still to be set.
struct BuiltObjects {
    std::vector<std::pair<const ComponentDescription*, Component*>> components;
};

// Makes the object and its children with their components; nothing is wired or awake yet.
GameObject& CreateObjects(Scene& scene, const ObjectDescription& description, Transform* parent,
                          BuiltObjects& built);

// Sets the fields and binds the events of everything in `built`, resolving paths with `lookup`.
void WireObjects(const BuiltObjects& built, const RefLookup& lookup, const BuildProblems& problems);
// WireObjects in pieces: the fields of every component come before the events of any, so a
// build that wires a range at a time calls WireFieldsOf over all of them first.
void WireFieldsOf(const BuiltObjects& built, std::size_t begin, std::size_t end,
                  const RefLookup& lookup, const BuildProblems& problems);
void WireEventsOf(const BuiltObjects& built, std::size_t begin, std::size_t end,
                  const RefLookup& lookup, const BuildProblems& problems);

// Paths as a scene file means them: Scene::Find.
class SceneLookup : public RefLookup {
  public:
    explicit SceneLookup(const Scene& scene) : scene_(scene) {}
    RefTarget Find(const std::string& path) const override;

  private:
    const Scene& scene_;
};

// Paths as a template means them: "./A/B" from the copy's root down, anything else in the scene
// (or not checked at all when `sceneRefs` is false).
class TemplateLookup : public RefLookup {
  public:
    TemplateLookup(const Scene& scene, GameObject& root, std::string templateName, bool sceneRefs)
        : scene_(scene),
          root_(root),
          templateName_(std::move(templateName)),
          sceneRefs_(sceneRefs) {}
    RefTarget Find(const std::string& path) const override;

  private:
    const Scene& scene_;
    GameObject& root_;
    std::string templateName_;
    bool sceneRefs_;
};

}  // namespace vk
