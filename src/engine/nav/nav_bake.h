#pragma once
// Engine-internal: the voxel bake that turns a triangle soup into Detour tiles.
#include <string>
#include <vector>

#include "engine/nav/nav_geometry.h"
#include "engine/nav/nav_mesh.h"

namespace nh {

struct NavBakeResult {
    NavMeshLayout layout;
    std::vector<NavTile> tiles; // tiles with nothing walkable are left out
    std::string error;          // empty on success
};

// Polygon areas and flags of a baked mesh.
constexpr unsigned char kNavAreaDoorway = 1;
constexpr unsigned short kNavFlagWalk = 1;
constexpr unsigned short kNavFlagShut = 2; // a doorway whose door is closed: queries avoid it

NavBakeResult bakeNavTiles(const std::vector<Vec3>& vertices, const std::vector<int>& indices,
                           const NavBuildSettings& settings,
                           const std::vector<NavGeometry::Box>& doorways = {});

} // namespace nh
