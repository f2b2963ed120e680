#pragma once

#include <cstdint>
#include <vector>

#include "platform/media/look.h"

namespace vk {

// The patterns painted over looks' colours, made in code when the client starts: one square
// RGBA layer per material. RGB is a brightness factor (128 leaves the colour as it is, 255
// nearly doubles it), A how glossy the surface is. Each layer covers `MaterialTileMetres`
// metres of surface and repeats seamlessly.
constexpr int kMaterialTextureSize = 256;
std::vector<std::uint8_t> MakeMaterialLayer(LookMaterial material, int size = kMaterialTextureSize);
float MaterialTileMetres(LookMaterial material);

// The sky's cloud layer: octaves of noise (halving amplitude from 0.5, so about 0 to 0.94) over
// `cells` lattice cells a side, one byte a texel (255 = 1), repeating seamlessly. Sampled instead
// of summing the octaves for every pixel of sky.
constexpr int kCloudTextureSize = 512;
constexpr int kCloudTextureCells = 16;
std::vector<std::uint8_t> MakeCloudLayer(int size = kCloudTextureSize,
                                         int cells = kCloudTextureCells);

}  // namespace vk
