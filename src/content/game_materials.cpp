#include "content/game_materials.h"

#include <memory>

#include "core/asset.h"
#include "core/material.h"

namespace nh::content {

namespace {

using Blend = Material::Blend;

struct Surface {
    const char* name;
    Color color;
    const char* texture = nullptr; // a registered texture, or none
    Vec2 tiling{1};
    Blend blend = Blend::Opaque;
    bool lit = true;
};

// Tiling is per face of a unit cube stretched to the piece, so it is chosen for the usual size
// of the pieces that wear it (walls about 5 x 3 m, floors about 6 x 5 m). Grain textures shimmer
// on large surfaces, so walls and concrete are plain colours.
const Surface kSurfaces[] = {
    {"HouseWallpaper", {0.85f, 0.8f, 0.74f, 1}, "Wallpaper", {3, 1.5f}},
    {"HousePlaster", {0.58f, 0.56f, 0.52f, 1}},
    {"HouseFloor", {0.78f, 0.64f, 0.5f, 1}, "Wood", {5, 5}},
    {"HouseTiles", {0.85f, 0.88f, 0.9f, 1}, "Tiles", {4, 4}},
    {"HouseWood", {0.6f, 0.42f, 0.28f, 1}, "Wood", {1, 1}},
    {"StairWood", {0.55f, 0.4f, 0.28f, 1}, "Wood", {1, 0.25f}},
    {"LadderMetal", {0.55f, 0.57f, 0.6f, 1}},
    {"PlatformSteel", {0.35f, 0.4f, 0.45f, 1}, "Tiles", {2, 2}},
    {"BasementConcrete", {0.4f, 0.4f, 0.38f, 1}},
    {"BasementWall", {0.33f, 0.32f, 0.3f, 1}},
    {"Lawn", {0.13f, 0.24f, 0.1f, 1}, "Noise", {24, 24}},
    {"Roof", {0.3f, 0.15f, 0.11f, 1}},
    {"ShedWood", {0.42f, 0.3f, 0.2f, 1}, "Wood", {2, 1}},
    {"Lampshade", {0.95f, 0.88f, 0.7f, 1}, nullptr, {1, 1}, Blend::Opaque, false},
    {"Paper", {0.95f, 0.94f, 0.88f, 1}},
    // Things to pick up stand out from the house a little.
    {"ItemRed", {0.75f, 0.12f, 0.1f, 1}},
    {"ItemYellow", {0.9f, 0.75f, 0.15f, 1}},
    {"ItemMetal", {0.62f, 0.64f, 0.68f, 1}},
    {"ItemGlass", {0.55f, 0.75f, 0.65f, 0.6f}, nullptr, {1, 1}, Blend::Alpha},
    // Drop spots: a faint glow where a carried thing goes.
    {"HintSpot", {0.95f, 0.9f, 0.55f, 0.3f}, nullptr, {1, 1}, Blend::Alpha, false},
    {"GirlDress", {0.8f, 0.78f, 0.76f, 1}},
    {"GirlHair", {0.05f, 0.04f, 0.04f, 1}},
    // The quad just in front of the main camera starts clear; the camera fade paints it black.
    {"FadeQuad", {0, 0, 0, 0}, nullptr, {1, 1}, Blend::Alpha, false},
    // The endings: the family car, the clowns in it, the fire, and the kids' room doors.
    {"CarPaint", {0.18f, 0.22f, 0.3f, 1}},
    {"CarGlass", {0.1f, 0.12f, 0.15f, 0.7f}, nullptr, {1, 1}, Blend::Alpha},
    {"Tyre", {0.05f, 0.05f, 0.05f, 1}},
    {"CarLight", {1, 0.95f, 0.75f, 1}, nullptr, {1, 1}, Blend::Opaque, false},
    {"ClownFace", {0.95f, 0.93f, 0.9f, 1}},
    {"ClownNose", {0.9f, 0.05f, 0.05f, 1}, nullptr, {1, 1}, Blend::Opaque, false},
    {"ClownSuit", {0.55f, 0.15f, 0.5f, 1}},
    {"Fire", {1, 0.55f, 0.12f, 0.85f}, nullptr, {1, 1}, Blend::Alpha, false},
    {"Smoke", {0.08f, 0.07f, 0.06f, 0.7f}, nullptr, {1, 1}, Blend::Alpha},
    {"DoorPaint", {0.85f, 0.82f, 0.78f, 1}, "Wood", {1, 2}},
    {"DoorSmear", {0.45f, 0.02f, 0.02f, 1}},
    {"Porcelain", {0.92f, 0.93f, 0.95f, 1}},
};

} // namespace

void registerGameMaterials() {
    auto& assets = AssetRegistry::instance();
    for (const Surface& s : kSurfaces) {
        auto m = std::make_shared<Material>();
        m->name = s.name;
        m->blend = s.blend;
        m->lit = s.lit;
        m->shader = s.blend == Blend::Alpha ? "Transparent" : "Standard";
        m->setColor(s.color);
        if (s.texture)
            if (auto t = assets.find<Texture>(s.texture)) {
                m->setTexture("_MainTex", t);
                m->setTextureScale("_MainTex", s.tiling);
            }
        assets.add(m);
    }
}

} // namespace nh::content
