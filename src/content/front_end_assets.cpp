#include "content/front_end_assets.h"

#include <memory>

#include "content/sound_synth.h"
#include "content/surfaces.h"
#include "core/asset.h"
#include "core/material.h"
#include "core/texture.h"

namespace nh::content {

namespace {

using Blend = Material::Blend;

const Surface kSurfaces[] = {
    {"NightWallpaper", {0.62f, 0.56f, 0.5f, 1}, "Wallpaper", {3, 1.5f}},
    {"NightPlaster", {0.45f, 0.43f, 0.4f, 1}},
    {"NightFloor", {0.55f, 0.42f, 0.32f, 1}, "Wood", {4, 4}},
    {"NightWood", {0.4f, 0.27f, 0.18f, 1}, "Wood", {1, 1}},
    {"NightFabric", {0.32f, 0.12f, 0.12f, 1}},
    {"NightCurtain", {0.22f, 0.08f, 0.1f, 1}},
    // Seen through the window: an unlit night sky with the glow of a street lamp far off.
    {"NightSky", {0.05f, 0.07f, 0.13f, 1}, nullptr, {1, 1}, Blend::Opaque, false},
    {"WindowPane", {0.35f, 0.45f, 0.6f, 0.18f}, nullptr, {1, 1}, Blend::Alpha, false},
    {"LampShadeLit", {1, 0.78f, 0.45f, 1}, nullptr, {1, 1}, Blend::Opaque, false},
    {"BulbLit", {1, 0.95f, 0.8f, 1}, nullptr, {1, 1}, Blend::Opaque, false},
    {"RainStreak", {0.7f, 0.78f, 0.9f, 0.35f}, nullptr, {1, 1}, Blend::Alpha, false},
    {"GirlNightDress", {0.78f, 0.77f, 0.74f, 1}},
    {"GirlSkin", {0.72f, 0.68f, 0.64f, 1}},
    {"GirlBlackHair", {0.03f, 0.025f, 0.025f, 1}},
    {"BedLinen", {0.55f, 0.55f, 0.58f, 1}},
};

// Steady rain on a window: band-passed noise with a slow swell, whose ends meet in the loop.
Samples rain(const SoundSynth& s) {
    const double length = 6.0;
    Samples x = s.filteredNoise(length, 2400, 0.6, Adsr{0, 0, 1, 0}, 0.6f, 71);
    Samples low = s.filteredNoise(length, 500, 0.8, Adsr{0, 0, 1, 0}, 0.5f, 72);
    s.mix(x, low, 0);
    // The first and last 50 ms cross-fade so the loop does not click.
    const size_t fade = s.frames(0.05);
    for (size_t i = 0; i < fade && i < x.size() / 2; ++i) {
        float g = float(i) / float(fade);
        float& a = x[i];
        float b = x[x.size() - fade + i];
        a = a * g + b * (1 - g);
    }
    x.resize(x.size() - fade);
    normalize(x, 0.5f);
    return x;
}

} // namespace

void registerFrontEndAssets() {
    auto& assets = AssetRegistry::instance();
    for (const Surface& s : kSurfaces) assets.add(makeSurface(s));
    SoundSynth synth(22050);
    assets.add(synth.clip("rainLoop", rain(synth)));
}

} // namespace nh::content
