#pragma once
// The surfaces of the house that scene files name: walls, floors, stairs, the ladder, the moving
// platform, the basement, the items, the garden and the camera's fade quad. They are painted with
// the renderer's generated textures, so register them after the render assets.

namespace nh::content {

void registerGameMaterials();

} // namespace nh::content
