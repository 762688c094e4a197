#pragma once
// Registers the rendering components (Camera, MeshRenderer, Light, RenderSettings) by name.

namespace nh {
void registerRenderComponents();
} // namespace nh
