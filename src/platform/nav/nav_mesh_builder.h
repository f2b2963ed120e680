#pragma once

#include <string>

#include "platform/nav/detour_handles.h"
#include "platform/nav/nav_build_input.h"
#include "platform/nav/nav_settings.h"

namespace vk {

struct NavMeshBuildStats {
    int gridWidth = 0;
    int gridDepth = 0;
    int polygons = 0;
    int vertices = 0;
};

// Voxelises the input with Recast and makes a single-tile Detour mesh. Returns null and a
// readable reason in `error` when the input is bad or leaves no walkable area.
NavMeshPtr BuildNavMesh(const NavBuildInput& input, const NavBuildSettings& settings,
                        std::string& error, NavMeshBuildStats* stats = nullptr);

}  // namespace vk
