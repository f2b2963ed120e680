#include "app/logic/render_list.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/scene.h"
#include "platform/media/animator.h"
#include "platform/media/look.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"

namespace vk {
namespace {

glm::mat4 LocalMatrix(const Transform& t) {
    return glm::translate(glm::mat4(1.0f), t.localPosition) * glm::mat4_cast(t.localRotation) *
           glm::scale(glm::mat4(1.0f), t.localScale);
}

glm::mat4 ShapeMatrix(const Vec3& offset, const Vec3& size) {
    return glm::scale(glm::translate(glm::mat4(1.0f), offset), size);
}

// The unit meshes each look shape is made of, in the look's local frame.
void AddShape(const Look& look, const glm::mat4& world, const glm::vec4& colour, float grow,
              std::array<std::vector<DrawInstance>, kMeshKinds>& into) {
    const Vec3 size = glm::max(look.size + Vec3(2.0f * grow), Vec3(0.0f));
    auto add = [&](MeshKind kind, const glm::mat4& local) {
        into[static_cast<std::size_t>(kind)].push_back({world * local, colour});
    };
    switch (look.shape) {
        case LookShape::Box:
            add(MeshKind::Box, ShapeMatrix(look.offset, size));
            break;
        case LookShape::Cylinder:
            add(MeshKind::Cylinder, ShapeMatrix(look.offset, size));
            break;
        case LookShape::Sphere:
            add(MeshKind::Sphere, ShapeMatrix(look.offset, size));
            break;
        case LookShape::Plane:
            add(MeshKind::Plane, ShapeMatrix(look.offset, Vec3(size.x, 1.0f, size.z)));
            break;
        case LookShape::Capsule: {
            const float radius = std::min(size.x, size.z) * 0.5f;
            const float body = std::max(size.y - 2.0f * radius, 0.0f);
            add(MeshKind::Cylinder, ShapeMatrix(look.offset, Vec3(size.x, body, size.z)));
            const Vec3 end(size.x, 2.0f * radius, size.z);
            add(MeshKind::Sphere, ShapeMatrix(look.offset + Vec3(0.0f, body * 0.5f, 0.0f), end));
            add(MeshKind::Sphere, ShapeMatrix(look.offset - Vec3(0.0f, body * 0.5f, 0.0f), end));
            break;
        }
    }
}

}  // namespace

void RenderList::Clear() {
    for (auto& v : opaque) v.clear();
    for (auto& v : transparent) v.clear();
    for (auto& v : outlines) v.clear();
    labels.clear();
    indicators.clear();
    looks = 0;
    characters = 0;
}

std::size_t RenderList::InstanceCount() const {
    std::size_t n = 0;
    for (std::size_t k = 0; k < kMeshKinds; ++k)
        n += opaque[k].size() + transparent[k].size() + outlines[k].size();
    return n;
}

const CharacterPose* RenderListBuilder::PoseOf(std::uint64_t objectId) const {
    auto it = characters_.find(objectId);
    return it == characters_.end() ? nullptr : &it->second.pose;
}

void RenderListBuilder::Build(Scene& scene, float dt, RenderList& out) {
    out.Clear();
    ++build_;
    for (GameObject* root : scene.Roots()) Visit(*root, Walk{}, dt, out);
    // Characters that were destroyed or hidden start afresh when they come back.
    std::erase_if(characters_, [&](const auto& entry) { return entry.second.seenBuild != build_; });
}

void RenderListBuilder::Visit(GameObject& object, const Walk& parent, float dt, RenderList& out) {
    if (!object.activeSelf() || object.IsDestroyed()) return;
    // The interface draws itself.
    if (object.GetComponent<UIRect>()) return;

    Walk walk = parent;
    walk.world = parent.world * LocalMatrix(object.transform());
    glm::vec4 outlineColour;
    if (const Outline* outline = object.GetComponent<Outline>(); outline && outline->enabled()) {
        outlineColour = glm::vec4(outline->color, 1.0f);
        walk.outline = &outlineColour;
        walk.outlineWidth = std::max(outline->width, 0.0f) * kOutlineMetresPerWidth;
    }
    // What hangs under a sitting character sinks with it (the head, what it carries).
    const glm::mat4 placed =
        parent.drop > 0.0f
            ? glm::translate(glm::mat4(1.0f), Vec3(0.0f, -parent.drop, 0.0f)) * walk.world
            : walk.world;

    Animator* animator = object.GetComponent<Animator>();
    for (const Look* look : object.GetComponents<Look>()) {
        if (!look->enabled()) continue;
        ++out.looks;
        const glm::vec4 colour(look->color, std::clamp(look->alpha, 0.0f, 1.0f));
        if (colour.a <= 0.0f) continue;
        auto& bucket = colour.a < 0.999f ? out.transparent : out.opaque;
        if (animator && animator->enabled() && look->shape == LookShape::Capsule) {
            Character& c = characters_[object.id()];
            c.seenBuild = build_;
            c.pose = PoseCharacter(*animator, c.memory, *look, object.transform().position(), dt);
            ++out.characters;
            for (std::size_t i = 0; i < kLimbCount; ++i) {
                const glm::mat4 m = placed * c.pose.limbs[i];
                bucket[static_cast<std::size_t>(MeshKind::Box)].push_back(
                    {m, glm::vec4(c.pose.colours[i], colour.a)});
                if (walk.outline) {
                    // Grow each limb box by the outline width on every side.
                    const Vec3 len(glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])),
                                   glm::length(glm::vec3(m[2])));
                    const Vec3 grow =
                        (len + Vec3(2.0f * walk.outlineWidth)) / glm::max(len, Vec3(1e-4f));
                    out.outlines[static_cast<std::size_t>(MeshKind::Box)].push_back(
                        {glm::scale(m, grow), *walk.outline});
                }
            }
            // A soft round shadow at the feet keeps the figure on the floor.
            const float w = look->size.x * 1.5f;
            const Vec3 feet(look->offset.x, look->offset.y - look->size.y * 0.5f + 0.015f,
                            look->offset.z);
            out.transparent[static_cast<std::size_t>(MeshKind::Cylinder)].push_back(
                {walk.world * ShapeMatrix(feet, Vec3(w, 0.01f, w)),
                 glm::vec4(0.0f, 0.0f, 0.0f, 0.28f * colour.a)});
            walk.drop = parent.drop + c.pose.drop;
            continue;
        }
        AddShape(*look, placed, colour, 0.0f, bucket);
        if (walk.outline) AddShape(*look, placed, *walk.outline, walk.outlineWidth, out.outlines);
    }

    if (const Text* text = object.GetComponent<Text>();
        text && text->enabled() && !text->text.empty()) {
        WorldLabel label;
        label.position = Vec3(placed[3]);
        label.text = text->text;
        const float scale = glm::length(glm::vec3(walk.world[1]));
        label.height = std::max(static_cast<float>(text->fontSize), 1.0f) *
                       kLabelMetresPerFontUnit *
                       (std::isfinite(scale) && scale > 0.0f ? scale : 1.0f);
        label.colour = glm::vec4(text->color, std::clamp(text->alpha, 0.0f, 1.0f));
        label.objectId = object.id();
        label.bold = text->bold;
        out.labels.push_back(std::move(label));
    }
    if (const Indicator* ind = object.GetComponent<Indicator>(); ind && ind->enabled()) {
        out.indicators.push_back({Vec3(placed[3]), ind->color, ind->icon, object.name});
    }

    for (Transform* child : object.transform().children())
        Visit(child->gameObject(), walk, dt, out);
}

}  // namespace vk
