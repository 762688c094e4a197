#include "content/game_materials.h"

#include <memory>
#include <string>

#include "content/surfaces.h"
#include "core/asset.h"
#include "core/material.h"

namespace nh::content {

namespace {

using Blend = Material::Blend;

// Tiling is per face of a unit cube stretched to the piece, unless the surface repeats per metre
// (below). Grain textures shimmer on large surfaces, so plaster and concrete are plain colours.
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
    {"Ceiling", {0.7f, 0.7f, 0.68f, 1}},
    {"DarkWood", {0.32f, 0.2f, 0.13f, 1}, "Wood", {1, 1}},
    {"Fabric", {0.36f, 0.16f, 0.16f, 1}, "Noise", {2, 2}},
    {"Linen", {0.78f, 0.76f, 0.7f, 1}, "Noise", {2, 2}},
    {"Porcelain", {0.9f, 0.9f, 0.88f, 1}},
    {"Appliance", {0.78f, 0.8f, 0.8f, 1}},
    {"Metal", {0.42f, 0.44f, 0.46f, 1}},
    {"CarPaint", {0.28f, 0.06f, 0.06f, 1}},
    {"GarageConcrete", {0.46f, 0.45f, 0.42f, 1}, "Noise", {6, 6}},
    {"Asphalt", {0.16f, 0.16f, 0.17f, 1}, "Noise", {16, 16}},
    {"Paving", {0.45f, 0.43f, 0.4f, 1}, "Tiles", {8, 1}},
    {"FenceWood", {0.3f, 0.22f, 0.15f, 1}, "Wood", {8, 1}},
    {"Hedge", {0.06f, 0.13f, 0.06f, 1}, "Noise", {12, 2}},
    {"SewerBrick", {0.26f, 0.24f, 0.2f, 1}, "Tiles", {12, 2}},
    {"SewerFloor", {0.2f, 0.2f, 0.17f, 1}, "Noise", {10, 2}},
    {"SewerWater", {0.12f, 0.14f, 0.08f, 0.85f}, nullptr, {1, 1}, Blend::Alpha},
    {"IronBars", {0.2f, 0.19f, 0.18f, 1}},
    {"WindowGlass", {0.35f, 0.45f, 0.55f, 0.25f}, nullptr, {1, 1}, Blend::Alpha},
    {"PoolWater", {0.45f, 0.05f, 0.05f, 0.85f}, nullptr, {1, 1}, Blend::Alpha},
    {"PoolTiles", {0.6f, 0.68f, 0.72f, 1}, "Tiles", {6, 2}},
    {"StreetLamp", {1, 0.85f, 0.55f, 1}, nullptr, {1, 1}, Blend::Opaque, false},
    {"Lampshade", {0.95f, 0.88f, 0.7f, 1}, nullptr, {1, 1}, Blend::Opaque, false},
    // The shade with its lamp off: cloth that only the room's light shows.
    {"LampshadeFabric", {0.62f, 0.55f, 0.42f, 1}, "Noise", {2, 1}},
    {"Paper", {0.95f, 0.94f, 0.88f, 1}},
    // Things to pick up stand out from the house a little.
    {"ItemRed", {0.75f, 0.12f, 0.1f, 1}},
    {"ItemYellow", {0.9f, 0.75f, 0.15f, 1}},
    {"ItemMetal", {0.62f, 0.64f, 0.68f, 1}},
    {"ItemGlass", {0.55f, 0.75f, 0.65f, 0.6f}, nullptr, {1, 1}, Blend::Alpha},
    // Drop spots: a faint glow where a carried thing goes.
    {"HintSpot", {0.95f, 0.9f, 0.55f, 0.3f}, nullptr, {1, 1}, Blend::Alpha, false},
    // Doors, furniture fittings and the keypad.
    {"DoorWood", {0.42f, 0.28f, 0.18f, 1}, "Wood", {1, 2}},
    {"DoorWoodDark", {0.3f, 0.19f, 0.12f, 1}, "Wood", {1, 1}},
    {"Brass", {0.78f, 0.62f, 0.3f, 1}},
    {"SteelDark", {0.25f, 0.26f, 0.28f, 1}},
    {"KeypadPlastic", {0.1f, 0.1f, 0.11f, 1}},
    {"KeypadKey", {0.55f, 0.56f, 0.58f, 1}},
    {"KeypadGlow", {0.3f, 0.95f, 0.45f, 1}, nullptr, {1, 1}, Blend::Opaque, false},
    {"ToyPaint", {0.55f, 0.18f, 0.2f, 1}, "Wood", {1, 1}},
    {"DollPorcelain", {0.92f, 0.88f, 0.84f, 1}},
    {"DollEye", {0.02f, 0.02f, 0.02f, 1}},
    {"FuseCeramic", {0.9f, 0.88f, 0.82f, 1}},
    {"DiaryLeather", {0.32f, 0.12f, 0.1f, 1}},
    {"Plush", {0.5f, 0.36f, 0.24f, 1}, "Noise", {2, 2}},
    {"CandleFlame", {1, 0.75f, 0.35f, 1}, nullptr, {1, 1}, Blend::Opaque, false},
    {"BombLight", {1, 0.1f, 0.05f, 1}, nullptr, {1, 1}, Blend::Opaque, false},
    {"GirlDress", {0.8f, 0.78f, 0.76f, 1}},
    {"GirlHair", {0.05f, 0.04f, 0.04f, 1}},
    // The quad just in front of the main camera starts clear; the camera fade paints it black.
    {"FadeQuad", {0, 0, 0, 0}, nullptr, {1, 1}, Blend::Alpha, false},
    // Fine film grain over the whole view: the noise repeated so a grain is a few pixels wide.
    {"FilmGrain", {1, 1, 1, 0.08f}, "Noise", {10, 6}, Blend::Alpha, false},
    // The endings: the car's lights, the fire, and the kids' room doors (the clowns in the car
    // wear the clown's own surfaces, from the threats' table).
    {"CarLight", {1, 0.95f, 0.75f, 1}, nullptr, {1, 1}, Blend::Opaque, false},
    {"Fire", {1, 0.55f, 0.12f, 0.85f}, nullptr, {1, 1}, Blend::Alpha, false},
    {"Smoke", {0.08f, 0.07f, 0.06f, 0.7f}, nullptr, {1, 1}, Blend::Alpha},
    {"DoorPaint", {0.85f, 0.82f, 0.78f, 1}, "Wood", {1, 2}},
    {"DoorSmear", {0.45f, 0.02f, 0.02f, 1}},
    // The puzzle devices: their indicator lights glow, unlit, so they are found in the dark.
    {"DeviceLightRed", {1, 0.12f, 0.08f, 1}, nullptr, {1, 1}, Blend::Opaque, false},
    {"DeviceLightGreen", {0.2f, 1, 0.3f, 1}, nullptr, {1, 1}, Blend::Opaque, false},
    {"DevicePanel", {0.22f, 0.3f, 0.24f, 1}},
    {"FuelRed", {0.6f, 0.1f, 0.06f, 1}},
    {"Steam", {1, 1, 1, 0.15f}, nullptr, {1, 1}, Blend::Alpha, false},
    {"TapWater", {0.7f, 0.85f, 1, 0.75f}, nullptr, {1, 1}, Blend::Alpha, false},
};

// The house's pieces are static and sized by scale: their textures repeat per metre of surface
// (see Material::worldTiling), so a long wall and a lintel show the same pattern at the same size.
struct PerMetre {
    const char* name;
    Vec2 tiling; // repeats per metre along the surface
};
const PerMetre kPerMetre[] = {
    {"HouseWallpaper", {1.0f, 0.5f}}, {"HouseFloor", {0.8f, 0.8f}}, {"HouseTiles", {0.7f, 0.7f}},
    {"HouseWood", {0.7f, 0.7f}},      {"StairWood", {0.7f, 0.7f}},  {"DarkWood", {0.7f, 0.7f}},
    {"Fabric", {1.5f, 1.5f}},         {"Linen", {1.5f, 1.5f}},      {"GarageConcrete", {0.8f, 0.8f}},
    {"Asphalt", {0.35f, 0.35f}},      {"Paving", {0.5f, 0.5f}},     {"FenceWood", {0.5f, 0.5f}},
    {"Hedge", {0.4f, 0.4f}},          {"SewerBrick", {0.7f, 0.7f}}, {"SewerFloor", {0.6f, 0.6f}},
    {"PoolTiles", {0.8f, 0.8f}},      {"Lawn", {0.5f, 0.5f}},       {"ShedWood", {0.6f, 0.6f}},
};

} // namespace

void registerGameMaterials() {
    auto& assets = AssetRegistry::instance();
    for (const Surface& s : kSurfaces) {
        auto m = makeSurface(s);
        for (const PerMetre& p : kPerMetre)
            if (std::string(p.name) == s.name) {
                m->worldTiling = true;
                m->setTextureScale("_MainTex", p.tiling);
            }
        assets.add(m);
    }
}

} // namespace nh::content
