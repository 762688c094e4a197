/*
 * Registers five component types, ParticleSystem included; each type's header is needed here
 * because registerComponent is a template instantiated with it.
 */
#include "engine/render/render_components.h"

#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_settings.h"

namespace nh {

void registerRenderComponents() {
    registerComponent<Camera>();
    registerComponent<MeshRenderer>();
    registerComponent<Light>();
    registerComponent<RenderSettings>();
    registerComponent<ParticleSystem>();
}

} // namespace nh
