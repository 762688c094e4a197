/*
 * Gives a renderer a private clone of its first material on demand, and lists mesh renderers with
 * the scene from enabling until disabling or destruction.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/render/render_scene.h"

namespace nh {

std::shared_ptr<Material> defaultMaterial() {
    static std::shared_ptr<Material> m = [] {
        auto d = std::make_shared<Material>();
        d->name = "Default";
        return d;
    }();
    return m;
}

// own_ counts only while it still fills the first slot, so once that slot is replaced the next
// call clones the replacement.
std::shared_ptr<Material> Renderer::material() {
    if (hasOwnMaterial()) return own_;
    std::shared_ptr<Material> source = sharedMaterial() ? sharedMaterial() : defaultMaterial();
    own_ = source->clone();
    if (materials.empty())
        materials.push_back(own_);
    else
        materials.front() = own_;
    return own_;
}

void Renderer::setSharedMaterial(std::shared_ptr<Material> m) {
    if (materials.empty())
        materials.push_back(std::move(m));
    else
        materials.front() = std::move(m);
}

MeshRenderer::~MeshRenderer() {
    RenderScene::renderers().remove(this);
}
void MeshRenderer::OnEnable() {
    RenderScene::renderers().add(this);
}
void MeshRenderer::OnDisable() {
    RenderScene::renderers().remove(this);
}

} // namespace nh
