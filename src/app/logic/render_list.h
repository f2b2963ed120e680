#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "app/logic/character_figure.h"
#include "app/logic/character_pose.h"

namespace vk {

class GameObject;
class Scene;

// The meshes the 3D view is drawn from. A capsule look is a cylinder and two spheres, so that a
// stretched capsule keeps round ends; the Capsule mesh (a pill of size 1 with short round ends)
// is for people's limbs, which are never stretched far.
// Bead is a coarse sphere for the small round parts of people (eyes, ears, hands).
enum class MeshKind { Box, Cylinder, Sphere, Plane, Capsule, Bead };
constexpr std::size_t kMeshKinds = 6;

struct DrawInstance {
    glm::mat4 model{1.0f};  // unit mesh -> world
    glm::vec4 colour{1.0f};
    float material = 0.0f;  // a LookMaterial, as the shader's texture layer
};

// A Text on an object outside the interface: drawn where the object stands, facing the camera.
struct WorldLabel {
    Vec3 position{0.0f};
    std::string text;
    float height = 0.3f;  // metres
    glm::vec4 colour{1.0f};
    std::uint64_t objectId = 0;
    bool bold = false;
};

// Words on a surface (a WorldText): the lines to draw, fitted in `size` metres in the plane of
// `world` (x along the line, y up, facing -z).
struct SurfaceText {
    glm::mat4 world{1.0f};
    std::vector<std::string> lines;
    glm::vec2 size{1.0f};
    glm::vec4 colour{1.0f};
    std::uint64_t objectId = 0;
};

// An enabled Indicator on an active object.
struct IndicatorMark {
    Vec3 position{0.0f};
    glm::vec3 colour{1.0f};
    std::string icon;
    std::string name;
};

// Everything the 3D view draws this frame, gathered from the scene in one walk.
struct RenderList {
    std::array<std::vector<DrawInstance>, kMeshKinds> opaque;
    std::array<std::vector<DrawInstance>, kMeshKinds> transparent;
    // The shells drawn around outlined objects (a little larger than the shapes, in the
    // outline's colour).
    std::array<std::vector<DrawInstance>, kMeshKinds> outlines;
    std::vector<WorldLabel> labels;
    std::vector<SurfaceText> texts;
    std::vector<IndicatorMark> indicators;
    int looks = 0;       // Looks drawn
    int characters = 0;  // posed characters among them

    void Clear();
    std::size_t InstanceCount() const;
};

// Walks the scene's active objects outside the interface (objects with a UIRect and what hangs
// under them are the HUD's) and gathers their looks, outlines, world texts and indicators.
// Keeps each character's pose between frames.
class RenderListBuilder {
  public:
    // World metres an outline of width 1 adds on each side.
    static constexpr float kOutlineMetresPerWidth = 0.012f;
    // A world text's line height per unit of fontSize, metres.
    static constexpr float kLabelMetresPerFontUnit = 0.01f;

    void Build(Scene& scene, float dt, RenderList& out);
    // Where the eye is, when known: a person within reach of it fades out instead of filling
    // the picture from the inside.
    std::optional<Vec3> viewer;
    static constexpr float kFadeNear = 0.45f;    // metres from the eye: gone
    static constexpr float kFadeFar = 1.0f;      // metres from the eye: fully drawn
    static constexpr float kFaceMetres = 14.0f;  // beyond this a head is drawn without a face
    // The pose drawn last for a character, or nullptr.
    const CharacterPose* PoseOf(std::uint64_t objectId) const;
    void Reset() { characters_.clear(); }

  private:
    struct Character {
        PoseMemory memory;
        CharacterPose pose;
        FigureStyle style;
        bool ownHead = false;  // a child "Head" sphere places the head; else it sits on the trunk
        std::int64_t seenBuild = 0;
    };
    struct Walk {
        glm::mat4 world{1.0f};
        float drop = 0.0f;  // a sitting character lowers everything under it
        const glm::vec4* outline = nullptr;
        float outlineWidth = 0.0f;
        const FigureStyle* figure = nullptr;  // set for a character's own children
        float fade = 1.0f;                    // a character near the eye and all it holds
    };
    float FadeNearViewer(const glm::mat4& placed, const Look& look) const;
    bool FaceShows(const glm::mat4& head) const;
    void AddParts(const std::vector<FigurePart>& parts, float alpha, const Walk& walk,
                  RenderList& out) const;
    void Visit(GameObject& object, const Walk& parent, float dt, RenderList& out);

    std::unordered_map<std::uint64_t, Character> characters_;
    std::vector<FigurePart> parts_;
    std::int64_t build_ = 0;
};

}  // namespace vk
