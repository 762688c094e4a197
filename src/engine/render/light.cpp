/*
 * Keeps a lamp in the scene's list of lights from enabling until disabling or destruction.
 */
#include "engine/render/light.h"

#include "engine/render/render_scene.h"

namespace nh {

Light::~Light() {
    RenderScene::lights().remove(this);
}
void Light::OnEnable() {
    RenderScene::lights().add(this);
}
void Light::OnDisable() {
    RenderScene::lights().remove(this);
}

} // namespace nh
