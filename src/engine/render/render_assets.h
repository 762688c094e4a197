#pragma once
// Registers the generated content every scene can name: meshes ("Cube", "Plane", "Quad",
// "Cylinder", "Sphere", "Capsule", "Cone", "Beam"), textures, sprites and a default set of
// materials. All CPU data, so headless runs have them too.

namespace nh {
void registerRenderAssets();
} // namespace nh
