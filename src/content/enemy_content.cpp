#include "content/enemy_content.h"

#include <cmath>
#include <numbers>

#include "content/sound_synth.h"
#include "content/surfaces.h"
#include "core/asset.h"
#include "core/material.h"
#include "engine/anim/animation_clip.h"
#include "engine/anim/humanoid_clips.h"

namespace nh::content {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr int kRate = 22050;

// ---------------------------------------------------------------- steps

// A bare foot on old boards: a soft heel thud, the slap of the sole, and now and then the board
// answering with a creak. The gap after the step is the pace of the walk.
Samples step(const SoundSynth& s, int n, bool running) {
    const double pace = running ? 0.30 : 0.62;
    Samples x = s.silence(pace);
    Samples heel = s.sweep(Wave::Sine, running ? 120 : 95, 55, 0.09, Adsr{0.002, 0, 1, 0.03}, 1);
    s.applyDecay(heel, running ? 0.03 : 0.025);
    s.mix(x, heel, 0, running ? 1.0f : 0.8f);
    Samples sole = s.filteredNoise(0.06, running ? 1400 : 900 + 60 * n, 1.5, Adsr{0.001, 0.059, 0, 0}, 1,
                                   131 + uint32_t(n) + (running ? 17u : 0u));
    s.mix(x, sole, running ? 0.01 : 0.03, running ? 0.6f : 0.35f);
    if (!running && n % 2 == 1) {
        // A creak: a slow rasp of a low tone, rising a little.
        Samples creak = s.oscillate(
            Wave::Saw, [n](double t) { return 180 + 25 * n + 60 * t; }, 0.28, 1);
        s.bandPass(creak, 700 + 80 * n, 4);
        s.applyGain(creak, [](double t) {
            return std::pow(std::sin(kPi * t / 0.28), 2) * (0.6 + 0.4 * std::sin(2 * kPi * 31 * t));
        });
        normalize(creak, 1);
        s.mix(x, creak, 0.07, 0.22f);
    }
    x.resize(s.frames(pace));
    return finish(s, std::move(x), running ? 0.9f : 0.75f);
}

// ---------------------------------------------------------------- suspense cues

// A string cluster stabbed hard and left to shiver over a low boom.
Samples stab(const SoundSynth& s) {
    Samples x;
    Samples boom = s.sweep(Wave::Sine, 60, 32, 2.2, Adsr{0.005, 0, 1, 0.6}, 1);
    s.applyDecay(boom, 0.8);
    s.mix(x, boom, 0, 0.8f);
    Samples strings = s.chord(Wave::Saw, {622, 659, 698, 740}, 2.4, Adsr{0.004, 0.25, 0.35, 0.9}, 1);
    s.lowPass(strings, 3500);
    s.applyGain(strings, [](double t) { return 0.75 + 0.25 * std::sin(2 * kPi * 9 * t); });
    s.mix(x, strings, 0, 0.55f);
    return finish(s, std::move(x), 0.9f);
}

// A whisper that rises out of nothing into a breath drawn in sharply.
Samples breath(const SoundSynth& s) {
    const double length = 2.2;
    Samples air = s.filteredNoise(length, 1500, 1.2, Adsr{1.6, 0, 1, 0.25}, 1, 151);
    s.mix(air, s.filteredNoise(length, 3200, 2, Adsr{1.8, 0, 1, 0.2}, 0.6f, 157), 0);
    Samples drone = s.chord(Wave::Triangle, {98, 103.8}, length, Adsr{0.8, 0, 1, 0.5}, 1);
    s.lowPass(drone, 600);
    Samples x;
    s.mix(x, air, 0, 0.7f);
    s.mix(x, drone, 0, 0.35f);
    return finish(s, std::move(x), 0.8f);
}

// A music box winding down: a child's phrase, out of tune, slowing and falling.
Samples musicBox(const SoundSynth& s) {
    const std::vector<Partial> tine = {{1, 1, 0.6}, {3.9f, 0.3f, 0.15}, {9.2f, 0.12f, 0.05}};
    const double notes[] = {1318.5, 1174.7, 1046.5, 987.8, 880.0, 830.6};
    Samples x;
    double at = 0;
    for (size_t i = 0; i < std::size(notes); ++i) {
        const double detune = 1 - 0.012 * double(i);
        s.mix(x, s.strike(notes[i] * detune, tine, 1.0, 1), at, 0.7f);
        at += 0.22 + 0.06 * double(i);
    }
    Samples low = s.tone(Wave::Sine, 55, at + 0.8, Adsr{0.5, 0, 1, 0.8}, 1);
    s.mix(x, low, 0, 0.3f);
    return finish(s, std::move(x), 0.75f);
}

struct Recipe {
    const char* name;
    Samples (*make)(const SoundSynth&);
};

const Recipe kSounds[] = {
    {"girlWalk1", [](const SoundSynth& s) { return step(s, 0, false); }},
    {"girlWalk2", [](const SoundSynth& s) { return step(s, 1, false); }},
    {"girlWalk3", [](const SoundSynth& s) { return step(s, 2, false); }},
    {"girlWalk4", [](const SoundSynth& s) { return step(s, 3, false); }},
    {"girlRun1", [](const SoundSynth& s) { return step(s, 0, true); }},
    {"girlRun2", [](const SoundSynth& s) { return step(s, 1, true); }},
    {"girlRun3", [](const SoundSynth& s) { return step(s, 2, true); }},
    {"suspenseStab", stab},
    {"suspenseBreath", breath},
    {"suspenseMusicBox", musicBox},
};

// ---------------------------------------------------------------- looks

const Surface kSurfaces[] = {
    // Unlit: she stays pale in the darkest corner, a grey-white shape that the fog swallows at
    // a distance. The dress a little whiter than her skin.
    {.name = "GirlSkin", .color = {0.58f, 0.6f, 0.58f, 1}, .blend = Material::Blend::Opaque, .lit = false},
    {.name = "GirlWhiteDress",
     .color = {0.66f, 0.66f, 0.64f, 1},
     .blend = Material::Blend::Opaque,
     .lit = false},
    {"GirlLongHair", {0.03f, 0.025f, 0.03f, 1}},
    // Her eyes glint a little in the dark.
    {.name = "GirlEyes", .color = {0.05f, 0.05f, 0.05f, 1}, .blend = Material::Blend::Opaque, .lit = false},
    {.name = "VisionConeLight",
     .color = {1, 0.95f, 0.8f, 0.16f},
     .blend = Material::Blend::Alpha,
     .lit = false},
    {.name = "ExclamaRed", .color = {0.95f, 0.08f, 0.05f, 1}, .blend = Material::Blend::Opaque, .lit = false},
    {.name = "GirlDeathFx",
     .color = {0.3f, 0.01f, 0.02f, 0.8f},
     .blend = Material::Blend::Alpha,
     .lit = false},
};

// ---------------------------------------------------------------- motion

// The camera rig struck from the front: it snaps back, then sinks and rolls as the legs give.
// Keyed from the rig's resting place under the player (0, -0.4, 0).
std::shared_ptr<AnimationClip> cameraBlow() {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "GirlBlowCamera";
    clip->wrapMode = WrapMode::Once;
    clip->smooth = true;
    const Vec3 rest(0, -0.4f, 0);
    clip->addPositionKey("", 0, rest);
    clip->addEulerKey("", 0, {0, 0, 0});
    clip->addPositionKey("", 0.12f, rest + Vec3(0, 0.02f, -0.12f));
    clip->addEulerKey("", 0.12f, {-14, 4, 3});
    clip->addPositionKey("", 0.6f, rest + Vec3(0, -0.6f, -0.2f));
    clip->addEulerKey("", 0.6f, {10, -6, 18});
    clip->addPositionKey("", 1.2f, rest + Vec3(0, -1.25f, -0.25f));
    clip->addEulerKey("", 1.2f, {24, -10, 32});
    return clip;
}

} // namespace

void registerEnemyContent() {
    auto& assets = AssetRegistry::instance();
    const SoundSynth synth(kRate);
    for (const Recipe& r : kSounds) assets.add(synth.clip(r.name, r.make(synth)));

    for (const Surface& s : kSurfaces) assets.add(makeSurface(s));

    // The girls move slowly and stiffly when they walk, and fast and low when they run.
    assets.add(renamed(makeWalkClip({}, 1.5f, 15), "GirlWalk"));
    assets.add(renamed(makeRunClip({}, 0.5f, 50), "GirlRun"));
    assets.add(renamed(makeIdleClip({}, 4.0f), "GirlIdle"));
    assets.add(renamed(makeStrikeClip({}, 0.8f), "GirlHit"));
    assets.add(cameraBlow());
}

} // namespace nh::content
