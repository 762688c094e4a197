#pragma once
// How a navigation mesh is baked: voxel size, the agent it is eroded for and the polygon
// simplification. Lengths in metres, angles in degrees.
namespace nh {

struct NavBuildSettings {
    float cellSize = 0.2f;      // horizontal voxel size
    float cellHeight = 0.2f;    // vertical voxel size
    float agentHeight = 2.0f;   // clearance an agent needs above the floor
    float agentRadius = 0.5f;   // walls are kept this far from the walkable area
    float agentMaxClimb = 0.4f; // highest step an agent walks up
    float agentMaxSlope = 45.0f;
    float regionMinSize = 8;    // islands smaller than this many cells (per side) are dropped
    float regionMergeSize = 20; // regions smaller than this (cells per side) merge with neighbours
    float edgeMaxLength = 12;   // metres; longer border edges are split
    float edgeMaxError = 1.3f;  // cells; how far a simplified border may stray from the voxels
    int vertsPerPoly = 6;
    float detailSampleDistance = 6; // cells; 0 keeps the polygons' own heights
    float detailSampleMaxError = 1; // cell heights
    int tileSize = 0;               // cells per tile side; 0 bakes a single tile
};

} // namespace nh
