/*
 * Computes surface and cloud textures from noise, with no image files. Hash gives a repeatable
 * value per lattice point, Noise blends these smoothly, and Fbm sums Noise at several scales.
 * Shade turns a material and a position into brightness and gloss, which MakeMaterialLayer packs
 * into four bytes per texel; MakeCloudLayer writes a single byte per texel straight from Noise.
 * The seeds are fixed, so the same arguments give the same picture.
 */
#include "app/logic/material_textures.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/logic/math_constants.h"

namespace vk {
namespace {

// Lattice noise that wraps every `period` cells, so a layer tiles without seams.
float Hash(int x, int y, int seed) {
    // The mixing is done on unsigned numbers, where overflow wraps by definition and right shifts
    // bring in zeros.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                      static_cast<std::uint32_t>(y) * 668265263u +
                      static_cast<std::uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xFFFFu) / 65535.0f;
}

float Noise(float x, float y, int periodX, int periodY, int seed) {
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    // C++ keeps the sign in a remainder, hence the second step: with period 8, -1 becomes 7 and 8
    // becomes 0. The period must not be zero.
    const auto wx = [periodX](int v) { return ((v % periodX) + periodX) % periodX; };
    const auto wy = [periodY](int v) { return ((v % periodY) + periodY) % periodY; };
    const float a = Hash(wx(x0), wy(y0), seed), b = Hash(wx(x0 + 1), wy(y0), seed);
    const float c = Hash(wx(x0), wy(y0 + 1), seed), d = Hash(wx(x0 + 1), wy(y0 + 1), seed);
    // These weights have zero slope at both ends of a cell, which hides the creases that a linear
    // blend would show along the lattice.
    const float sx = fx * fx * (3.0f - 2.0f * fx), sy = fy * fy * (3.0f - 2.0f * fy);
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

// Sums of noise octaves over a square of side 1 (u, v in [0, 1)), tiling, about 0..1.
float Fbm(float u, float v, int cells, int octaves, int seed) {
    float sum = 0.0f, amp = 0.5f, norm = 0.0f;
    for (int o = 0; o < octaves; ++o) {
        // The cell count is also the wrap period, so each octave repeats exactly over the square.
        // With 8 cells and 3 octaves the periods are 8, 16 and 32 and the weights 0.5, 0.25 and
        // 0.125; dividing by their sum, 0.875, keeps the result within 0..1.
        const int p = cells << o;
        sum += amp * Noise(u * static_cast<float>(p), v * static_cast<float>(p), p, p, seed + o);
        norm += amp;
        amp *= 0.5f;
    }
    return sum / norm;
}

struct Texel {
    // May go above 1 to brighten; MakeMaterialLayer stores values up to 2.
    float light;  // brightness factor, 1 = as is
    float gloss;  // 0..1
};

Texel Shade(LookMaterial m, float u, float v) {
    switch (m) {
        case LookMaterial::Plain:
            return {0.96f + 0.08f * Fbm(u, v, 8, 3, 1), 0.15f};
        case LookMaterial::Tiles: {
            // Four tiles a side with grout lines, each tile its own shade.
            const float fu = u * 4.0f - std::floor(u * 4.0f), fv = v * 4.0f - std::floor(v * 4.0f);
            // Distance to the nearest side in units of one tile. The limit of 0.012 applies on
            // both sides of a joint, so at 0.6 m a tile the grout is about 14 mm wide.
            const float edge = std::min(std::min(fu, 1.0f - fu), std::min(fv, 1.0f - fv));
            const int tu = static_cast<int>(u * 4.0f), tv = static_cast<int>(v * 4.0f);
            const float tone = ((tu + tv) % 2 ? 0.95f : 1.04f) + 0.04f * (Hash(tu, tv, 3) - 0.5f);
            const float speck = 0.05f * (Fbm(u, v, 32, 2, 4) - 0.5f);
            if (edge < 0.012f) return {0.8f, 0.05f};
            return {tone + speck, 0.55f};
        }
        case LookMaterial::Wood: {
            // Planks along u, grain rings bent by noise.
            const int plank = static_cast<int>(v * 6.0f);
            const float fv = v * 6.0f - static_cast<float>(plank);
            // Shifts the grain by up to six whole rings, against nine rings across a plank, so the
            // lines wander instead of running straight.
            const float bend = Fbm(u, v, 4, 3, 7) * 6.0f;
            const float grain = 0.5f + 0.5f * std::sin((fv * 9.0f + bend) * 2.0f * kPi);
            const float tone = 0.86f + 0.22f * Hash(plank, 1, 9);
            const float seam = fv < 0.03f || fv > 0.97f ? 0.7f : 1.0f;
            // Measures how far the shifted position is from a whole number, which gives two end
            // joints per plank along u. The offset comes from the plank's hash, so joints in
            // neighbouring planks do not line up.
            const float endJoint = std::abs(u * 2.0f + Hash(plank, 2, 9) -
                                            std::round(u * 2.0f + Hash(plank, 2, 9))) < 0.004f
                                       ? 0.7f
                                       : 1.0f;
            return {(tone - 0.12f * grain) * seam * endJoint, 0.3f};
        }
        case LookMaterial::Marble: {
            const float turb = Fbm(u, v, 4, 5, 11);
            // u and v are multiplied by whole numbers so that the stripes meet at the layer's
            // edges.
            const float vein = std::abs(std::sin((u * 2.0f + v + turb * 3.0f) * 2.0f * kPi));
            // The high power keeps veins thin: at vein = 0 the stone is darkened by 0.2, but at
            // 0.1 by only about 0.01.
            return {0.95f + 0.06f * turb - 0.2f * std::pow(1.0f - vein, 28.0f), 0.75f};
        }
        case LookMaterial::Glass:
            return {1.0f + 0.06f * (Fbm(u, v, 4, 2, 13) - 0.5f), 0.95f};
        case LookMaterial::Metal: {
            // Brushed along u.
            const float brush =
                Noise(u * 2.0f, v * 256.0f, 2, 256, 17) * 0.5f + Fbm(u, v, 4, 2, 19) * 0.5f;
            return {0.9f + 0.2f * brush, 0.8f};
        }
        case LookMaterial::Asphalt: {
            const float grit = Noise(u * 128.0f, v * 128.0f, 128, 128, 23);
            return {0.86f + 0.12f * Fbm(u, v, 8, 3, 29) + (grit > 0.85f ? 0.25f : 0.0f), 0.1f};
        }
        case LookMaterial::Paving: {
            const float fu = u * 2.0f - std::floor(u * 2.0f), fv = v * 2.0f - std::floor(v * 2.0f);
            const float edge = std::min(std::min(fu, 1.0f - fu), std::min(fv, 1.0f - fv));
            const int su = static_cast<int>(u * 2.0f), sv = static_cast<int>(v * 2.0f);
            if (edge < 0.02f) return {0.7f, 0.05f};
            return {0.92f + 0.12f * Hash(su, sv, 31) + 0.08f * (Fbm(u, v, 16, 2, 37) - 0.5f), 0.2f};
        }
        case LookMaterial::Brick: {
            // Eight courses, every other one shifted by half a brick.
            const int row = static_cast<int>(v * 8.0f);
            const float shift = row % 2 ? 0.5f : 0.0f;
            const float bu = u * 4.0f + shift;
            const float fu = bu - std::floor(bu), fv = v * 8.0f - static_cast<float>(row);
            // Mortar is drawn on only two sides of each brick; the next brick and the next course
            // supply the other two.
            if (fu < 0.04f || fv < 0.08f) return {1.35f, 0.05f};
            const int brick = static_cast<int>(std::floor(bu));
            return {0.85f + 0.2f * Hash(brick, row, 41) + 0.08f * (Fbm(u, v, 16, 2, 43) - 0.5f),
                    0.12f};
        }
        case LookMaterial::Facade: {
            // One storey and one bay: a window with a frame and a sill in a plain wall.
            const bool inWindow = u > 0.22f && u < 0.78f && v > 0.25f && v < 0.8f;
            // The frame is a slightly larger rectangle with the window cut out. The sill lies just
            // under its lower edge, so v grows upwards on the wall.
            const bool frame = u > 0.19f && u < 0.81f && v > 0.22f && v < 0.83f && !inWindow;
            const bool sill = u > 0.17f && u < 0.83f && v > 0.18f && v < 0.22f;
            if (inWindow) {
                const bool bar = std::abs(u - 0.5f) < 0.012f || std::abs(v - 0.55f) < 0.012f;
                if (bar) return {1.3f, 0.2f};
                return {0.28f + 0.14f * v + 0.1f * Hash(static_cast<int>(u * 3), 5, 47), 0.95f};
            }
            if (frame) return {1.45f, 0.3f};
            if (sill) return {1.25f, 0.2f};
            return {0.95f + 0.08f * Fbm(u, v, 8, 3, 53), 0.12f};
        }
        case LookMaterial::Leaves: {
            const float blot = Fbm(u, v, 8, 4, 59);
            return {0.65f + 0.6f * blot, 0.25f};
        }
        case LookMaterial::Fabric: {
            const float weave =
                0.5f + 0.25f * (std::sin(u * 256.0f * kPi) + std::sin(v * 256.0f * kPi));
            return {0.9f + 0.12f * weave + 0.06f * (Fbm(u, v, 8, 2, 61) - 0.5f), 0.08f};
        }
    }
    // Reached only by a value outside the listed materials.
    return {1.0f, 0.1f};
}

}  // namespace

std::vector<std::uint8_t> MakeMaterialLayer(LookMaterial material, int size) {
    size = std::max(size, 1);
    std::vector<std::uint8_t> out(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) *
                                  4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Samples at texel centres: with size 4 the first one is at 0.125.
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size);
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size);
            const Texel t = Shade(material, u, v);
            const auto byte = [](float f) {
                return static_cast<std::uint8_t>(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f);
            };
            const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(size) +
                                    static_cast<std::size_t>(x)) *
                                   4;
            // Brightness is stored at half scale to leave room above 1: a factor of 1 becomes 128
            // and the window frame's 1.45 becomes 185. Whoever reads the texture has to double it,
            // and factors above 2 are cut off.
            const std::uint8_t l = byte(t.light * 0.5f);
            out[at] = out[at + 1] = out[at + 2] = l;
            out[at + 3] = byte(t.gloss);
        }
    }
    return out;
}

// Gives the width in metres that one repeat of the layer covers. The figures go with the counts in
// Shade: four tiles of 0.6 m make 2.4 m, so a change to a count there needs a change here.
float MaterialTileMetres(LookMaterial material) {
    switch (material) {
        case LookMaterial::Tiles:
            return 2.4f;  // 0.6 m tiles
        case LookMaterial::Wood:
            return 1.2f;  // 0.2 m planks
        case LookMaterial::Marble:
            return 2.0f;
        case LookMaterial::Glass:
            return 3.0f;
        case LookMaterial::Metal:
            return 1.0f;
        case LookMaterial::Asphalt:
            return 4.0f;
        case LookMaterial::Paving:
            return 1.6f;  // 0.8 m slabs
        case LookMaterial::Brick:
            return 1.0f;  // 0.25 m bricks
        case LookMaterial::Facade:
            return 3.2f;  // one bay, one storey
        case LookMaterial::Leaves:
            return 1.5f;
        case LookMaterial::Fabric:
            return 0.5f;
        case LookMaterial::Plain:
            break;
    }
    return 4.0f;
}

std::vector<std::uint8_t> MakeCloudLayer(int size, int cells) {
    size = std::max(size, 1);
    // At least one cell is needed, because the count becomes the period that Noise divides by.
    cells = std::max(cells, 1);
    std::vector<std::uint8_t> out(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float u = static_cast<float>(x) / static_cast<float>(size);
            const float v = static_cast<float>(y) / static_cast<float>(size);
            float sum = 0.0f, amp = 0.5f;
            for (int o = 0; o < 4; ++o) {
                const int p = cells << o;
                // Unlike Fbm, the sum is not normalised: the four weights add up to 0.9375, so a
                // byte reaches 239 at most.
                sum +=
                    amp * Noise(u * static_cast<float>(p), v * static_cast<float>(p), p, p, 41 + o);
                amp *= 0.5f;
            }
            out[static_cast<std::size_t>(y) * static_cast<std::size_t>(size) +
                static_cast<std::size_t>(x)] =
                static_cast<std::uint8_t>(std::lround(std::clamp(sum, 0.0f, 1.0f) * 255.0f));
        }
    }
    return out;
}

}  // namespace vk
