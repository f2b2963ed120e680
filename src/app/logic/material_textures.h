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

}  // namespace vk
