#pragma once
// Engine-internal: the voxel bake that turns a triangle soup into Detour tiles.
#include <string>
#include <vector>

#include "engine/nav/nav_mesh.h"

namespace nh {

struct NavBakeResult {
    NavMeshLayout layout;
    std::vector<NavTile> tiles; // tiles with nothing walkable are left out
    std::string error;          // empty on success
};

NavBakeResult bakeNavTiles(const std::vector<Vec3>& vertices, const std::vector<int>& indices,
                           const NavBuildSettings& settings);

} // namespace nh
