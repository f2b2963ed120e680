/*
 * Turns the scene tree into flat lists of mesh instances, labels, surface texts and marks for one
 * frame. Build clears the output and visits each root; Visit goes down the tree, handing its
 * children a Walk with the world matrix, outline, sinking and fade that they inherit. A capsule
 * look beside an enabled Animator becomes a dressed figure, and other looks become plain shapes or
 * a figure's head. Figures keep their pose memory and style in characters_ between builds, and an
 * entry not reached in a build is dropped at its end.
 */
#include "app/logic/render_list.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/scene.h"
#include "platform/media/animator.h"
#include "platform/media/look.h"
#include "platform/media/world_text.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"

namespace vk {
namespace {

constexpr const char* kPlayerTag = "Player";
constexpr const char* kHeadName = "Head";

// Read from the right: scale first, then rotation, then the move, so the position is not scaled or
// turned by the object's own values.
glm::mat4 LocalMatrix(const Transform& t) {
    return glm::translate(glm::mat4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
           glm::scale(glm::mat4(1.0f), t.localScale());
}

// The size acts on the unit mesh before the move, so the offset stays in the look's own units.
glm::mat4 ShapeMatrix(const Vec3& offset, const Vec3& size) {
    return glm::scale(glm::translate(glm::mat4(1.0f), offset), size);
}

// The unit meshes each look shape is made of, in the look's local frame.
void AddShape(const Look& look, const glm::mat4& world, const glm::vec4& colour, float grow,
              std::array<std::vector<DrawInstance>, kMeshKinds>& into) {
    // Growth counts on both sides, hence twice: a box 1 wide grown by 0.012 becomes 1.024. The
    // floor of zero keeps a negative size from turning the mesh inside out.
    const Vec3 size = glm::max(look.size + Vec3(2.0f * grow), Vec3(0.0f));
    const float material = static_cast<float>(look.material);
    auto add = [&](MeshKind kind, const glm::mat4& local) {
        into[static_cast<std::size_t>(kind)].push_back({world * local, colour, material});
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
            // Height means nothing for a plane, so y keeps scale 1 and a size.y of zero cannot
            // flatten the matrix.
            add(MeshKind::Plane, ShapeMatrix(look.offset, Vec3(size.x, 1.0f, size.z)));
            break;
        case LookShape::Capsule: {
            // A size of 0.6 x 1.8 x 0.6 gives radius 0.3 and a cylinder 1.2 high, with spheres 0.6
            // high centred 0.6 above and below the middle: 1.8 in all. When the height is less
            // than the width the cylinder shrinks to nothing and the two spheres coincide.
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

// What a surface text shows now: the texts of its shown mirrors, else its own lines.
std::vector<std::string> SurfaceLines(const WorldText& wt) {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < wt.mirror.size(); ++i) {
        const GameObject* source = wt.mirror[i];
        if (!source || source->IsDestroyed() || !source->activeInHierarchy()) continue;
        const Text* t = source->GetComponent<Text>();
        if (!t || !t->enabled() || t->text.empty()) continue;
        // Labels pair with mirrors by index, so a skipped mirror does not shift the labels of
        // those after it.
        lines.push_back(i < wt.labels.size() ? wt.labels[i] + t->text : t->text);
    }
    if (!lines.empty()) return lines;
    std::string line;
    for (char ch : wt.text) {
        if (ch == '\n') {
            lines.push_back(line);
            line.clear();
        } else if (ch != '\r') {
            line += ch;
        }
    }
    // The last line has no newline to end it. Empty text gives no lines at all, while "a\n" gives
    // "a" and an empty line.
    if (!line.empty() || !lines.empty()) lines.push_back(line);
    return lines;
}

}  // namespace

// Clearing the vectors keeps their capacity, so a list reused from frame to frame seldom
// allocates.
void RenderList::Clear() {
    for (auto& v : opaque) v.clear();
    for (auto& v : transparent) v.clear();
    for (auto& v : outlines) v.clear();
    labels.clear();
    texts.clear();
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

// The pointer leads into characters_ and holds until that entry is dropped, by a later Build or by
// Reset.
const CharacterPose* RenderListBuilder::PoseOf(std::uint64_t objectId) const {
    auto it = characters_.find(objectId);
    return it == characters_.end() ? nullptr : &it->second.pose;
}

void RenderListBuilder::Build(Scene& scene, float dt, RenderList& out) {
    out.Clear();
    // Raised before the walk, so entries reached in this build carry the new number and stale ones
    // can be told apart afterwards.
    ++build_;
    for (GameObject* root : scene.Roots()) Visit(*root, Walk{}, dt, out);
    // Characters that were destroyed or hidden start afresh when they come back.
    std::erase_if(characters_, [&](const auto& entry) { return entry.second.seenBuild != build_; });
}

void RenderListBuilder::AddParts(const std::vector<FigurePart>& parts, float alpha,
                                 const Walk& walk, RenderList& out) const {
    // The whole figure goes into one bucket by its final alpha, so a fading person moves to the
    // transparent lists as a unit.
    auto& bucket = alpha < 0.999f ? out.transparent : out.opaque;
    for (const FigurePart& part : parts) {
        const auto kind = static_cast<std::size_t>(part.mesh);
        // Clothes (the pills) show their weave; skin, hair and shoes are smooth.
        const float material = part.mesh == MeshKind::Capsule
                                   ? static_cast<float>(LookMaterial::Fabric)
                                   : static_cast<float>(LookMaterial::Plain);
        bucket[kind].push_back({part.model, glm::vec4(part.colour, alpha), material});
        if (walk.outline && part.outlined) {
            // Grow the part by the outline width on every side.
            const glm::mat4& m = part.model;
            // The lengths of the matrix columns are the part's world size along its own axes.
            const Vec3 len(glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])),
                           glm::length(glm::vec3(m[2])));
            // A part 0.1 m thick with an outline of 0.012 m is scaled by 0.124 / 0.1 = 1.24 on
            // that axis, so thin and thick parts get the same rim. The lower limit avoids dividing
            // by zero.
            const Vec3 grow = (len + Vec3(2.0f * walk.outlineWidth)) / glm::max(len, Vec3(1e-4f));
            out.outlines[kind].push_back({glm::scale(m, grow), *walk.outline});
        }
    }
}

float RenderListBuilder::FadeNearViewer(const glm::mat4& placed, const Look& look) const {
    if (!viewer) return 1.0f;
    // Distance from the eye to the body's upright axis, between the feet and the crown.
    const Vec3 feet(placed * glm::vec4(look.offset - Vec3(0.0f, look.size.y * 0.5f, 0.0f), 1.0f));
    const Vec3 crown(placed * glm::vec4(look.offset + Vec3(0.0f, look.size.y * 0.5f, 0.0f), 1.0f));
    const Vec3 axis = crown - feet;
    const float len2 = glm::dot(axis, axis);
    // t is the nearest point's place along the axis, 0 at the feet and 1 at the crown; a body
    // without height uses the feet.
    const float t =
        len2 > 1e-8f ? std::clamp(glm::dot(*viewer - feet, axis) / len2, 0.0f, 1.0f) : 0.0f;
    const float d = glm::length(*viewer - (feet + axis * t));
    // A distance that is not a number leaves the figure fully drawn.
    if (!std::isfinite(d)) return 1.0f;
    const float u = std::clamp((d - kFadeNear) / (kFadeFar - kFadeNear), 0.0f, 1.0f);
    // A smooth step, level at both ends so the fade starts and stops gently. At 0.5875 m, u is
    // 0.25 and the result about 0.16.
    return u * u * (3.0f - 2.0f * u);
}

bool RenderListBuilder::FaceShows(const glm::mat4& head) const {
    if (!viewer) return true;
    const Vec3 d = Vec3(head[3]) - *viewer;
    // Squared lengths save the root. The negated test lets a distance that is not a number still
    // show the face.
    return !(glm::dot(d, d) > kFaceMetres * kFaceMetres);
}

void RenderListBuilder::Visit(GameObject& object, const Walk& parent, float dt, RenderList& out) {
    // Returning here leaves out the children too, and figures below are not marked as seen.
    if (!object.activeSelf() || object.IsDestroyed()) return;
    // The interface draws itself.
    if (object.GetComponent<UIRect>()) return;

    Walk walk = parent;
    // A character's styling reaches its own children only (its head), not what they hold.
    walk.figure = nullptr;
    // walk.world stays free of any sinking; the drop travels separately and is applied once, in
    // `placed`, so it does not add up again at each level.
    walk.world = parent.world * LocalMatrix(object.transform());
    // Must live for the whole call, because walk.outline may point to it while the children are
    // visited.
    glm::vec4 outlineColour;
    if (const Outline* outline = object.GetComponent<Outline>(); outline && outline->enabled()) {
        outlineColour = glm::vec4(outline->color, 1.0f);
        // An enabled outline here replaces the inherited one for this object and what hangs under
        // it.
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
        // Counted before the alpha test, so a fully transparent look is included.
        ++out.looks;
        glm::vec4 colour(look->color, std::clamp(look->alpha, 0.0f, 1.0f) * parent.fade);
        if (colour.a <= 0.0f) continue;
        auto& bucket = colour.a < 0.999f ? out.transparent : out.opaque;
        if (animator && animator->enabled() && look->shape == LookShape::Capsule) {
            const float fade = FadeNearViewer(placed, *look);
            // Stored in the walk so that the children fade with the body, down to not being drawn
            // at all.
            walk.fade = parent.fade * fade;
            if (fade <= 0.0f) continue;
            colour.a *= fade;
            // The style and the search for a head child are settled when the entry is new; later
            // changes to either show once the entry has been dropped and made again.
            auto [entry, added] = characters_.try_emplace(object.id());
            Character& c = entry->second;
            if (added) {
                c.style = StyleFor(look->color, object.id(), object.CompareTag(kPlayerTag));
                for (Transform* child : object.transform().children()) {
                    const Look* head = child->gameObject().GetComponent<Look>();
                    if (child->gameObject().name == kHeadName && head &&
                        head->shape == LookShape::Sphere) {
                        c.style.skin = head->color;
                        c.ownHead = true;
                    }
                }
            }
            c.seenBuild = build_;
            c.pose = PoseCharacter(*animator, c.memory, *look, object.transform().position(), dt);
            ++out.characters;
            // parts_ is one scratch buffer shared by all figures. It is emptied before dressing
            // and copied out by AddParts before the children can reuse it.
            parts_.clear();
            DressBody(c.pose, c.style, placed, parts_);
            if (!c.ownHead) {
                const float h = std::max(look->size.y, 0.1f);
                const float size = std::clamp(look->size.x * 0.62f, 0.2f, 0.4f);
                const float base = look->offset.y - h * 0.5f;
                // Sets the head's underside at 88% of the body height. A capsule 0.6 wide and 1.8
                // high, with no offset or drop, gets a head of 0.372 centred at -0.9 + 1.584 +
                // 0.186 = 0.87. `placed` holds just the parents' sinking, so the figure's own drop
                // is taken off here.
                const Vec3 at(look->offset.x, base + 0.88f * h + 0.5f * size - c.pose.drop,
                              look->offset.z);
                const glm::mat4 headAt = glm::translate(placed, at);
                DressHead(c.style, headAt, size, parts_, FaceShows(headAt));
            }
            AddParts(parts_, colour.a, walk, out);
            // A soft round shadow at the feet keeps the figure on the floor.
            const float w = look->size.x * 1.5f;
            // The disc uses walk.world and not `placed`, so it stays at floor level when the body
            // sinks; the small lift keeps it clear of the floor's surface.
            const Vec3 feet(look->offset.x, look->offset.y - look->size.y * 0.5f + 0.015f,
                            look->offset.z);
            out.transparent[static_cast<std::size_t>(MeshKind::Cylinder)].push_back(
                {walk.world * ShapeMatrix(feet, Vec3(w, 0.01f, w)),
                 glm::vec4(0.0f, 0.0f, 0.0f, 0.28f * colour.a)});
            walk.drop = parent.drop + c.pose.drop;
            // Points into characters_ while children may add entries. An unordered_map keeps its
            // elements in place when it grows, and erasing waits until the walk is over.
            walk.figure = &c.style;
            continue;
        }
        if (parent.figure && look->shape == LookShape::Sphere && object.name == kHeadName) {
            // A copy, so this head's colour sets the skin without altering the style stored for
            // the body.
            FigureStyle style = *parent.figure;
            style.skin = look->color;
            parts_.clear();
            const glm::mat4 headAt = glm::translate(placed, look->offset);
            DressHead(style, headAt, look->size.x, parts_, FaceShows(headAt));
            AddParts(parts_, colour.a, walk, out);
            continue;
        }
        AddShape(*look, placed, colour, 0.0f, bucket);
        // The shell is the same shape grown by the outline width, and it goes to its own list.
        if (walk.outline) AddShape(*look, placed, *walk.outline, walk.outlineWidth, out.outlines);
    }

    if (const Text* text = object.GetComponent<Text>();
        text && text->enabled() && !text->text.empty()) {
        WorldLabel label;
        label.position = Vec3(placed[3]);
        label.text = text->text;
        // The length of the up column makes the text grow with its object: font size 30 gives 0.3
        // m at scale 1 and 0.6 m at scale 2. A zero or non-finite scale counts as 1.
        const float scale = glm::length(glm::vec3(walk.world[1]));
        label.height = std::max(static_cast<float>(text->fontSize), 1.0f) *
                       kLabelMetresPerFontUnit *
                       (std::isfinite(scale) && scale > 0.0f ? scale : 1.0f);
        label.colour = glm::vec4(text->color, std::clamp(text->alpha, 0.0f, 1.0f));
        label.objectId = object.id();
        label.bold = text->bold;
        out.labels.push_back(std::move(label));
    }
    if (const WorldText* wt = object.GetComponent<WorldText>(); wt && wt->enabled()) {
        SurfaceText t;
        t.lines = SurfaceLines(*wt);
        const glm::vec2 size(wt->size.x, wt->size.y);
        // Text without lines or without a finite, positive area is left out.
        if (!t.lines.empty() && std::isfinite(size.x) && std::isfinite(size.y) && size.x > 0.0f &&
            size.y > 0.0f) {
            t.world = glm::translate(placed, wt->offset);
            t.size = size;
            t.colour = glm::vec4(wt->color, 1.0f);
            t.objectId = object.id();
            out.texts.push_back(std::move(t));
        }
    }
    if (const Indicator* ind = object.GetComponent<Indicator>(); ind && ind->enabled()) {
        out.indicators.push_back({Vec3(placed[3]), ind->color, ind->icon, object.name});
    }

    // The children come last, when the walk already holds this object's fade, drop, figure and
    // outline.
    for (Transform* child : object.transform().children())
        Visit(child->gameObject(), walk, dt, out);
}

}  // namespace vk
