/*
 * Copies a surface's look into a new material, with the shader following the blend mode; a texture
 * name the registry cannot find leaves the plain colour and skips the tiling.
 */
#include "content/surfaces.h"

#include "core/asset.h"
#include "core/texture.h"

namespace nh::content {

std::shared_ptr<Material> makeSurface(const Surface& s) {
    auto m = std::make_shared<Material>();
    m->name = s.name;
    m->blend = s.blend;
    m->lit = s.lit;
    m->shader = s.blend == Material::Blend::Alpha ? "Transparent" : "Standard";
    m->setColor(s.color);
    if (s.texture)
        if (auto t = AssetRegistry::instance().find<Texture>(s.texture)) {
            m->setTexture("_MainTex", t);
            m->setTextureScale("_MainTex", s.tiling);
        }
    return m;
}

} // namespace nh::content
