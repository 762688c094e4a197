#pragma once
// What a surface looks like: a shader by name and named colour, texture and texture-placement
// properties ("_Color", "_TintColor", "_MainTex"), as game code sets them.
#include <map>
#include <memory>
#include <string>

#include "core/asset.h"
#include "core/math.h"
#include "core/texture.h"

namespace nh {

class Material : public Asset {
public:
    static constexpr const char* AssetKind = "Material";
    const char* kind() const override { return AssetKind; }

    enum class Blend { Opaque, Alpha, Additive };
    std::string shader = "Standard";
    Blend blend = Blend::Opaque;
    bool lit = true;
    std::map<std::string, Color> colors{{"_Color", Color{1, 1, 1, 1}}};
    std::map<std::string, std::shared_ptr<Texture>> textures;
    std::map<std::string, Vec2> textureOffsets, textureScales;
    // On static pieces, the texture scale counts per metre of surface instead of per face, so
    // a wall keeps its pattern's size however long it is. Other renderers ignore it.
    bool worldTiling = false;

    Color color() const { return getColor("_Color"); }
    void setColor(const Color& c) { setColor("_Color", c); }
    Color getColor(const std::string& name) const {
        auto it = colors.find(name);
        return it == colors.end() ? Color{1, 1, 1, 1} : it->second;
    }
    void setColor(const std::string& name, const Color& c) { colors[name] = c; }
    bool hasProperty(const std::string& name) const { return colors.count(name) || textures.count(name); }
    std::shared_ptr<Texture> mainTexture() const { return getTexture("_MainTex"); }
    std::shared_ptr<Texture> getTexture(const std::string& name) const {
        auto it = textures.find(name);
        return it == textures.end() ? nullptr : it->second;
    }
    void setTexture(const std::string& name, std::shared_ptr<Texture> t) { textures[name] = std::move(t); }
    Vec2 getTextureOffset(const std::string& name) const {
        auto it = textureOffsets.find(name);
        return it == textureOffsets.end() ? Vec2(0) : it->second;
    }
    void setTextureOffset(const std::string& name, const Vec2& v) { textureOffsets[name] = v; }
    Vec2 getTextureScale(const std::string& name) const {
        auto it = textureScales.find(name);
        return it == textureScales.end() ? Vec2(1) : it->second;
    }
    void setTextureScale(const std::string& name, const Vec2& v) { textureScales[name] = v; }
    // A copy with the same properties, for a renderer's own material.
    std::shared_ptr<Material> clone() const {
        auto m = std::make_shared<Material>(*this);
        m->name = name + " (Instance)";
        return m;
    }
};

} // namespace nh
