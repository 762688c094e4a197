/*
 * Builds the meshes, textures, sprites and materials and puts them in the AssetRegistry under
 * fixed names. Order matters: textures are registered first, because some sprites and the textured
 * materials look theirs up by name. The four slower surface textures are started on workers before
 * anything else, and the calling thread collects them once the meshes are made. Workers only
 * compute pixels; all registration happens on the calling thread.
 */
#include "engine/render/render_assets.h"

#include "engine/render/particle_system.h"

#include <future>
#include <memory>
#include <string>
#include <system_error>

#include "core/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "engine/render/procedural_textures.h"

namespace nh {

namespace {

// Writes the name into the asset itself before handing it over, since the registry is passed
// nothing but the asset. asset must not be null.
template <class A> std::shared_ptr<A> add(const std::string& name, std::shared_ptr<A> asset) {
    asset->name = name;
    AssetRegistry::instance().add(asset);
    return asset;
}

// Only the sprite is registered here. A texture made in the call, such as the tick's, is held by
// its sprite and can't be found by name as a Texture.
void addSprite(const std::string& name, std::shared_ptr<Texture> texture) {
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = std::move(texture);
    add<Sprite>(name, sprite);
}

// One row of the material table below. Rows are filled by position and may stop early, leaving the
// defaults, so reordering the fields would change what the rows mean.
struct MaterialSpec {
    const char* name;
    Color color;
    const char* texture; // a registered texture, or null
    Material::Blend blend = Material::Blend::Opaque;
    bool lit = true;
    Vec2 scale{1};
    const char* colorProperty = "_Color";
};

// On a worker when one can be started: the textures are pure work, made beside each other.
std::future<std::shared_ptr<Texture>> soon(std::shared_ptr<Texture> (*make)()) {
    try {
        // With launch::async alone, std::async throws when no thread can be started. The deferred
        // fallback then does the work inside get(), so the caller sees the same result, only
        // later.
        return std::async(std::launch::async, make);
    } catch (const std::system_error&) {
        return std::async(std::launch::deferred, make);
    }
}

} // namespace

void registerRenderAssets() {
    auto& assets = AssetRegistry::instance();
    // Futures from std::async wait in their destructors, so no worker outlives this function even
    // if a later step throws.
    auto noise = soon([] { return textures::noise(); });
    auto wood = soon([] { return textures::wood(); });
    auto tiles = soon([] { return textures::tiles(); });
    auto wallpaper = soon([] { return textures::wallpaper(); });
    add<Mesh>("Cube", primitives::box());
    add<Mesh>("Plane", primitives::plane());
    add<Mesh>("Quad", primitives::quad());
    add<Mesh>("Cylinder", primitives::cylinder());
    add<Mesh>("Sphere", primitives::sphere());
    add<Mesh>("Capsule", primitives::capsule());
    add<Mesh>("Cone", primitives::cone());
    add<Mesh>("Beam", primitives::beam());

    add<Texture>("White", textures::solid(Color{1, 1, 1, 1}));
    add<Texture>("Black", textures::solid(Color{0, 0, 0, 1}));
    // get() waits for the worker, rethrows anything it threw, and may be called only once on each
    // future.
    add<Texture>("Noise", noise.get());
    add<Texture>("Wood", wood.get());
    add<Texture>("Tiles", tiles.get());
    add<Texture>("Wallpaper", wallpaper.get());
    // The crosshair's textures: a renderer's material switches between them.
    add<Texture>("Crosshair", textures::crosshair());
    add<Texture>("CrosshairGameOver", textures::crosshairGameOver());
    add<Texture>("BloodOverlay", textures::bloodOverlay());
    add<Texture>("RippleRing", textures::rippleRing());

    // These three share the texture registered above instead of generating a second copy.
    addSprite("White", assets.find<Texture>("White"));
    addSprite("Crosshair", assets.find<Texture>("Crosshair"));
    addSprite("BloodOverlay", assets.find<Texture>("BloodOverlay"));
    addSprite("Tick", textures::tick());
    addSprite("Cross", textures::cross());
    addSprite("Circle", textures::circle());
    addSprite("Ring", textures::ring());
    addSprite("RainStreak", textures::rainStreak());
    add<Sprite>("Particle", defaultParticleSprite());
    addSprite("Button", textures::roundedButton());
    // The same string picks the drawing and forms the name, "Key" giving "IconKey". A spelling
    // that textures::icon doesn't know would register a white square without any error.
    for (const char* icon : {"JerryCan", "Key", "Fuse", "Hand", "Toilet", "Pause", "Exclamation"})
        addSprite(std::string("Icon") + icon, textures::icon(icon));
    // Registers PooSplat0 to PooSplat2; the index is also the variant that seeds the pattern.
    for (int i = 0; i < 3; ++i) addSprite("PooSplat" + std::to_string(i), textures::splatOverlay(i));

    using B = Material::Blend;
    // A row naming a texture needs it registered above. Scale has an effect only together with a
    // texture: "Floor" repeats the four-plank wood 4 times each way, 16 planks for one unit of
    // texture coordinate.
    const MaterialSpec specs[] = {
        {"Default", {1, 1, 1, 1}, nullptr},
        {"White", {1, 1, 1, 1}, nullptr},
        {"Black", {0, 0, 0, 1}, nullptr},
        {"Red", {0.8f, 0.1f, 0.1f, 1}, nullptr},
        {"Green", {0.15f, 0.7f, 0.2f, 1}, nullptr},
        {"Blue", {0.15f, 0.3f, 0.8f, 1}, nullptr},
        {"Metal", {0.55f, 0.57f, 0.6f, 1}, nullptr},
        {"Plastic", {0.85f, 0.85f, 0.8f, 1}, nullptr},
        {"Wood", {1, 1, 1, 1}, "Wood"},
        {"Floor", {1, 1, 1, 1}, "Wood", B::Opaque, true, {4, 4}},
        {"Tiles", {1, 1, 1, 1}, "Tiles", B::Opaque, true, {2, 2}},
        {"Wallpaper", {1, 1, 1, 1}, "Wallpaper", B::Opaque, true, {2, 1}},
        {"Plaster", {0.82f, 0.8f, 0.76f, 1}, nullptr},
        // Indicator lights and bulbs glow whatever the lamps do.
        {"GreenButton", {0.1f, 1, 0.2f, 1}, nullptr, B::Opaque, false},
        {"RedButton", {1, 0.1f, 0.1f, 1}, nullptr, B::Opaque, false},
        {"Bulb", {1, 0.95f, 0.8f, 1}, nullptr, B::Opaque, false},
        {"Glass", {0.7f, 0.85f, 0.9f, 0.3f}, nullptr, B::Alpha},
        {"WaterBlue", {0.2f, 0.45f, 0.8f, 0.75f}, nullptr, B::Alpha},
        {"WaterDirty", {0.35f, 0.3f, 0.15f, 0.85f}, nullptr, B::Alpha},
        {"Steam", {1, 1, 1, 0.15f}, nullptr, B::Alpha, false},
        {"Fade", {0, 0, 0, 1}, nullptr, B::Alpha, false},
        {"Grain", {1, 1, 1, 0.06f}, "Noise", B::Alpha, false},
        {"CrosshairMaterial", {1, 1, 1, 1}, "Crosshair", B::Alpha, false},
        {"BloodScreen", {1, 1, 1, 1}, "BloodOverlay", B::Alpha, false},
        // Glows and beams: "_TintColor" at twice its value, added to what lies behind.
        {"Glow", {0.5f, 0.5f, 0.5f, 0.25f}, nullptr, B::Additive, false, {1, 1}, "_TintColor"},
        {"Beam", {0.5f, 0.5f, 0.5f, 0.25f}, nullptr, B::Additive, false, {1, 1}, "_TintColor"},
        {"Ripple", {0.2f, 0.2f, 0.2f, 0.2f}, "RippleRing", B::Additive, false, {1, 1}, "_TintColor"},
    };
    for (const MaterialSpec& s : specs) {
        auto m = std::make_shared<Material>();
        m->blend = s.blend;
        m->lit = s.lit;
        // The shader name follows from the blend mode alone, so lit and unlit materials with the
        // same blend share one.
        m->shader = s.blend == B::Additive ? "Particles/Additive"
                    : s.blend == B::Alpha  ? "Transparent"
                                           : "Standard";
        // Additive rows store their colour under "_TintColor", the others under "_Color"; code
        // that recolours a material must use the matching property.
        m->setColor(s.colorProperty, s.color);
        if (s.texture) {
            m->setTexture("_MainTex", assets.find<Texture>(s.texture));
            m->setTextureScale("_MainTex", s.scale);
        }
        add<Material>(s.name, m);
    }
}

} // namespace nh
