#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "app/logic/character_pose.h"

namespace vk {

enum class MeshKind;
struct DrawInstance;

// How one person is dressed: colours, body build and hair, picked once per character.
struct FigureStyle {
    glm::vec3 shirt{0.5f};
    glm::vec3 trousers{0.2f};
    glm::vec3 shoes{0.1f};
    glm::vec3 skin{0.9f, 0.75f, 0.6f};
    glm::vec3 hair{0.2f, 0.14f, 0.1f};
    float build = 1.0f;  // width of the trunk: slim 0.88, regular 1, broad 1.14
    int hairStyle = 0;   // 0 short, 1 long, 2 bald, 3 bun
    bool suit = false;   // the manager: a jacket over a white shirt and a tie
};

// A style for a character: clothes in the look's colour, the rest varied by `seed` (the same
// seed gives the same person). `manager` dresses the player's character in a suit.
FigureStyle StyleFor(const glm::vec3& lookColour, std::uint64_t seed, bool manager);

// The parts of a posed body (trunk, hips, neck, sleeves, hands, trousers, shoes) in the mesh
// kinds they are drawn with, placed by `placed` (the character's local -> world).
struct FigurePart {
    MeshKind mesh;
    glm::mat4 model;
    glm::vec3 colour;
    bool outlined;  // the outline shell follows the body's silhouette parts only
};
void DressBody(const CharacterPose& pose, const FigureStyle& style, const glm::mat4& placed,
               std::vector<FigurePart>& out);

// A head with a face (skull, ears, eyes with pupils, brows, nose, mouth) and hair, looking
// along +z, for a head sphere of diameter `size` placed by `placed`. Without `face`, only the
// skull and hair: the face's parts are smaller than a pixel from afar.
void DressHead(const FigureStyle& style, const glm::mat4& placed, float size,
               std::vector<FigurePart>& out, bool face = true);

}  // namespace vk
