/*
 * Holds one list per component type as a function-local static, built on the first call, so code
 * running during static initialisation can use it; callers share the returned reference.
 */
#include "engine/render/render_scene.h"

namespace nh {

EnabledList<Camera>& RenderScene::cameras() {
    static EnabledList<Camera> list;
    return list;
}
EnabledList<MeshRenderer>& RenderScene::renderers() {
    static EnabledList<MeshRenderer> list;
    return list;
}
EnabledList<Light>& RenderScene::lights() {
    static EnabledList<Light> list;
    return list;
}
EnabledList<ParticleSystem>& RenderScene::particles() {
    static EnabledList<ParticleSystem> list;
    return list;
}
EnabledList<RenderSettings>& RenderScene::settings() {
    static EnabledList<RenderSettings> list;
    return list;
}

} // namespace nh
