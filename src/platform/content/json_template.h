#pragma once

#include <string>

#include "platform/content/scene_description.h"
#include "platform/core/object_template.h"

namespace vk {

// A template written in a scene file ("templates": {"CustomerA": OBJECT}). Each Build makes a
// fresh copy whose "./" paths point into that copy; other paths resolve in the scene at the time
// of the call. Problems found then are logged, never thrown: instantiation happens during play.
class JsonTemplate final : public ObjectTemplate {
  public:
    JsonTemplate(std::string name, ObjectDescription root)
        : name_(std::move(name)), root_(std::move(root)) {}

    const std::string& Name() const override { return name_; }
    GameObject& Build(Scene& scene, Transform* parent) const override;

    // Builds one copy into `scratch`, throwing ContentError for every problem that does not depend
    // on the scene it will be used in. The loader runs this once per template, so a broken
    // template fails the load instead of the first customer.
    void Check(Scene& scratch) const;

    ObjectDescription& description() { return root_; }

  private:
    std::string name_;
    ObjectDescription root_;
};

}  // namespace vk
