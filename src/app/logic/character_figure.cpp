/*
 * Builds the coloured mesh parts that make a person out of a posed set of limb boxes and a head
 * position. A style is derived first from a colour and a seed. The body and head functions then
 * read that style and append parts to the caller's list without clearing it. Part offsets and
 * sizes are fractions of the limb box or of the head's diameter, so a figure keeps its proportions
 * at any size.
 */
#include "app/logic/character_figure.h"

#include <glm/gtc/matrix_transform.hpp>

#include "app/logic/render_list.h"

namespace vk {
namespace {

// The scale applies to the mesh first and the offset after it, so `offset` is measured in the
// units of `m` and is not affected by `size`.
glm::mat4 At(const glm::mat4& m, const glm::vec3& offset, const glm::vec3& size) {
    return glm::scale(glm::translate(m, offset), size);
}

// A small stable mix of the seed, so neighbours in id get unrelated looks.
std::uint64_t Mix(std::uint64_t x) {
    // Only shifts, xors and multiplications are used, so an input of 0 would come out as 0.
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdULL;
    x ^= x >> 33;
    x *= 0xc4ceb9fe1a85ec53ULL;
    x ^= x >> 33;
    return x;
}

}  // namespace

FigureStyle StyleFor(const glm::vec3& lookColour, std::uint64_t seed, bool manager) {
    static const std::array<glm::vec3, 5> kTrousers = {
        glm::vec3(0.16f, 0.22f, 0.38f), glm::vec3(0.52f, 0.45f, 0.32f),
        glm::vec3(0.12f, 0.12f, 0.14f), glm::vec3(0.35f, 0.36f, 0.38f),
        glm::vec3(0.28f, 0.2f, 0.14f)};
    static const std::array<glm::vec3, 5> kHair = {
        glm::vec3(0.08f, 0.06f, 0.05f), glm::vec3(0.3f, 0.18f, 0.09f),
        glm::vec3(0.78f, 0.62f, 0.32f), glm::vec3(0.55f, 0.25f, 0.1f),
        glm::vec3(0.7f, 0.7f, 0.68f)};
    static const std::array<float, 3> kBuilds = {0.88f, 1.0f, 1.14f};
    // The added constant keeps seed 0 from hashing to 0, which would pick the first entry of every
    // table.
    const std::uint64_t h = Mix(seed + 0x9e3779b97f4a7c15ULL);
    FigureStyle s;
    s.shirt = glm::clamp(lookColour, glm::vec3(0.0f), glm::vec3(1.0f));
    // Each choice reads the hash from a different bit upwards, so hair or build does not simply
    // follow the trousers. With h = 0x010203 the trousers are entry 66051 % 5 = 1, the hair entry
    // 258 % 5 = 3 and the build entry 1 % 3 = 1.
    s.trousers = kTrousers[h % kTrousers.size()];
    s.hair = kHair[(h >> 8) % kHair.size()];
    s.build = kBuilds[(h >> 16) % kBuilds.size()];
    s.hairStyle = static_cast<int>((h >> 24) % 4);
    s.shoes = (h >> 32) % 2 ? glm::vec3(0.09f, 0.08f, 0.08f) : glm::vec3(0.3f, 0.18f, 0.1f);
    // This has to follow the seeded picks because it overwrites them all, so a manager looks the
    // same for every seed. The shirt colour stays and serves as the jacket.
    if (manager) {
        s.suit = true;
        s.trousers = s.shirt * 0.8f;
        s.shoes = glm::vec3(0.06f);
        s.build = 1.0f;
        s.hairStyle = 0;
        s.hair = kHair[1];
    }
    return s;
}

void DressBody(const CharacterPose& pose, const FigureStyle& style, const glm::mat4& placed,
               std::vector<FigurePart>& out) {
    const auto limb = [&](Limb l) { return placed * pose.limbs[static_cast<std::size_t>(l)]; };
    // The limb boxes are unit boxes: y runs from +0.5 (the joint) to -0.5 (the far end).
    const glm::mat4 torso = glm::scale(limb(Limb::Torso), glm::vec3(style.build, 1.0f, 1.0f));
    // `build` widens the trunk matrix in x, so the hips, neck, shirt front and tie below widen
    // with it, while arms and legs keep their width.
    out.push_back(
        {MeshKind::Capsule, At(torso, {0, 0.06f, 0}, {1.0f, 1.02f, 0.95f}), style.shirt, true});
    out.push_back(
        {MeshKind::Capsule, At(torso, {0, -0.42f, 0}, {0.92f, 0.34f, 0.9f}), style.trousers, true});
    out.push_back({MeshKind::Cylinder, At(torso, {0, 0.6f, 0}, {0.28f, 0.25f, 0.4f}),
                   style.skin * 0.95f, false});
    if (style.suit) {
        // The shirt and tie show in the jacket's opening.
        out.push_back({MeshKind::Box, At(torso, {0, 0.28f, 0.47f}, {0.26f, 0.42f, 0.06f}),
                       glm::vec3(0.95f), false});
        // The tie's centre is 0.03 further forward than the shirt's, so it shows in front of it.
        out.push_back({MeshKind::Box, At(torso, {0, 0.2f, 0.5f}, {0.07f, 0.5f, 0.05f}),
                       glm::vec3(0.7f, 0.1f, 0.12f), false});
    }
    for (Limb arm : {Limb::LeftArm, Limb::RightArm}) {
        const glm::mat4 a = limb(arm);
        // The sleeve runs from 0.02 + 0.52 = 0.54 down to 0.02 - 0.52 = -0.50: a little past the
        // joint, to close the shoulder, and exactly to the far end.
        out.push_back({MeshKind::Capsule, At(a, {0, 0.02f, 0}, {1.0f, 1.04f, 1.0f}),
                       style.suit ? style.shirt : style.shirt * 0.92f, true});
        out.push_back(
            {MeshKind::Bead, At(a, {0, -0.56f, 0.05f}, {0.8f, 0.2f, 0.75f}), style.skin, false});
    }
    for (Limb leg : {Limb::LeftLeg, Limb::RightLeg}) {
        const glm::mat4 l = limb(leg);
        out.push_back(
            {MeshKind::Capsule, At(l, {0, 0.02f, 0}, {1.0f, 1.04f, 1.0f}), style.trousers, true});
        // Sizes multiply the leg box's own thickness, so a depth of 1.9 centred at 0.28 puts most
        // of the shoe in front of the leg.
        out.push_back(
            {MeshKind::Bead, At(l, {0, -0.5f, 0.28f}, {1.05f, 0.14f, 1.9f}), style.shoes, true});
    }
}

void DressHead(const FigureStyle& style, const glm::mat4& placed, float size,
               std::vector<FigurePart>& out, bool face) {
    const glm::mat4 m = glm::scale(placed, glm::vec3(size));
    const glm::vec3 skin = style.skin;
    out.push_back({MeshKind::Sphere, At(m, {0, 0, 0}, {0.88f, 1.02f, 0.94f}), skin, true});
    for (float side : {-1.0f, 1.0f}) {
        if (!face) break;
        out.push_back({MeshKind::Bead, At(m, {side * 0.44f, -0.02f, 0.0f}, {0.1f, 0.2f, 0.12f}),
                       skin * 0.94f, false});
        out.push_back({MeshKind::Bead, At(m, {side * 0.17f, 0.04f, 0.4f}, {0.15f, 0.12f, 0.1f}),
                       glm::vec3(0.97f), false});
        // The pupil reaches 0.445 + 0.02 = 0.465 forward and the white only 0.4 + 0.05 = 0.45, so
        // the pupil is not buried in it.
        out.push_back({MeshKind::Bead, At(m, {side * 0.17f, 0.04f, 0.445f}, {0.07f, 0.07f, 0.04f}),
                       glm::vec3(0.07f, 0.06f, 0.08f), false});
        out.push_back({MeshKind::Box, At(m, {side * 0.17f, 0.15f, 0.42f}, {0.17f, 0.035f, 0.05f}),
                       style.hairStyle == 2 ? style.hair * 0.7f : style.hair * 0.85f, false});
    }
    if (face) {
        out.push_back(
            {MeshKind::Bead, At(m, {0, -0.06f, 0.46f}, {0.09f, 0.14f, 0.1f}), skin * 0.93f, false});
        out.push_back({MeshKind::Box, At(m, {0, -0.22f, 0.415f}, {0.17f, 0.03f, 0.04f}),
                       glm::vec3(0.55f, 0.2f, 0.2f), false});
    }
    switch (style.hairStyle) {
        case 2:  // bald: a fringe round the back only
            // The fringe tops out at -0.02 + 0.3 = 0.28, well under the skull's 0.51, which leaves
            // the crown bare.
            out.push_back({MeshKind::Sphere, At(m, {0, -0.02f, -0.1f}, {0.9f, 0.6f, 0.78f}),
                           style.hair, true});
            break;
        case 1:  // long: down to the shoulders at the back
            out.push_back({MeshKind::Sphere, At(m, {0, 0.1f, -0.05f}, {0.94f, 0.88f, 0.92f}),
                           style.hair, true});
            // The second sphere hangs to -0.62, below the skull's -0.51, and reaches only 0.05
            // forward, so it stays behind the face.
            out.push_back({MeshKind::Sphere, At(m, {0, -0.22f, -0.2f}, {0.86f, 0.8f, 0.5f}),
                           style.hair, true});
            break;
        case 3:  // a bun on top
            out.push_back({MeshKind::Sphere, At(m, {0, 0.1f, -0.05f}, {0.94f, 0.88f, 0.92f}),
                           style.hair, true});
            out.push_back({MeshKind::Sphere, At(m, {0, 0.5f, -0.18f}, {0.36f, 0.32f, 0.36f}),
                           style.hair, true});
            break;
        default:  // short
            // The hair rises to 0.54, above the skull's 0.51, but reaches only 0.44 forward
            // against the skull's 0.47, so the face is left uncovered.
            out.push_back({MeshKind::Sphere, At(m, {0, 0.13f, -0.02f}, {0.93f, 0.82f, 0.92f}),
                           style.hair, true});
            break;
    }
}

}  // namespace vk
