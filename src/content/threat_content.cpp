#include "content/threat_content.h"

#include <cmath>
#include <numbers>
#include <utility>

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

// Gait cycles of the figures' clips: two steps to a cycle, so each step clip lasts half of one
// and the footsteps keep time with the legs.
constexpr float kHunterWalkCycle = 1.3f, kHunterRunCycle = 0.55f, kClownChaseCycle = 0.7f;

// Voices and screams fade a little longer than clicks do.
Samples finishVoice(const SoundSynth& s, Samples x, float peak) {
    return finish(s, std::move(x), peak, Adsr{0.002, 0, 1, 0.01});
}

// A man's howl: a rough voice sliding up and breaking, over a hiss of breath.
Samples scream(const SoundSynth& s) {
    const double length = 2.3;
    Samples voice = s.oscillate(
        Wave::Saw,
        [](double t) { return 220 + 260 * std::min(t / 0.4, 1.0) - 60 * t + 18 * std::sin(2 * kPi * 7 * t); },
        length, 1);
    s.bandPass(voice, 1100, 1.2);
    s.applyGain(voice,
                [length](double t) { return std::min(t / 0.08, 1.0) * std::pow(1 - t / length, 0.6); });
    Samples air = s.filteredNoise(length, 2400, 1, Adsr{0.05, 0.4, 0.6, 0.8}, 1, 311);
    Samples x;
    s.mix(x, voice, 0, 0.8f);
    s.mix(x, air, 0, 0.35f);
    return finishVoice(s, std::move(x), 0.95f);
}

// A clown's giggle: short high bursts, falling, each a little longer.
Samples laugh(const SoundSynth& s) {
    Samples x;
    double at = 0;
    for (int i = 0; i < 7; ++i) {
        const double len = 0.11 + 0.01 * i;
        const double hz = 520 - 28 * i;
        Samples ha = s.oscillate(
            Wave::Square, [hz](double t) { return hz * (1 + 0.4 * t) + 30 * std::sin(2 * kPi * 40 * t); },
            len, 1);
        s.bandPass(ha, 1500, 1.5);
        s.applyGain(ha, [len](double t) { return std::sin(kPi * t / len); });
        s.mix(x, ha, at, 0.8f);
        s.mix(x, s.filteredNoise(len, 3000, 2, Adsr{0.005, 0.05, 0.3, 0.05}, 1, 401 + uint32_t(i)), at, 0.2f);
        at += len + 0.06;
    }
    return finishVoice(s, std::move(x), 0.9f);
}

// A two-tone siren, harsh and loud, for a few seconds.
Samples alarm(const SoundSynth& s) {
    Samples x = s.oscillate(
        Wave::Square, [](double t) { return std::fmod(t, 0.5) < 0.25 ? 880.0 : 660.0; }, 3.0, 1);
    s.lowPass(x, 4000);
    return finishVoice(s, std::move(x), 0.7f);
}

// A heavy boot on concrete: a dull thud and the scrape of a sole.
Samples bootStep(const SoundSynth& s, int n, bool running) {
    const double pace = (running ? kHunterRunCycle : kHunterWalkCycle) / 2.0;
    Samples x = s.silence(pace);
    Samples thud = s.sweep(Wave::Sine, running ? 90 : 75, 40, 0.14, Adsr{0.002, 0, 1, 0.05}, 1);
    s.applyDecay(thud, 0.05);
    s.mix(x, thud, 0, 1);
    s.mix(x, s.filteredNoise(0.09, 700 + 90 * n, 1.2, Adsr{0.002, 0.08, 0, 0}, 1, 501 + uint32_t(n)), 0.015,
          running ? 0.5f : 0.3f);
    x.resize(s.frames(pace));
    return finishVoice(s, std::move(x), running ? 0.95f : 0.8f);
}

// Big soft shoes, flapping.
Samples clownStep(const SoundSynth& s, int n) {
    const double pace = kClownChaseCycle / 2.0;
    Samples x = s.silence(pace);
    s.mix(x, s.filteredNoise(0.08, 500 + 70 * n, 0.9, Adsr{0.001, 0.07, 0, 0}, 1, 601 + uint32_t(n)), 0, 1);
    Samples squeak = s.sweep(Wave::Sine, 900 + 40 * n, 1300, 0.06, Adsr{0.005, 0.02, 0.5, 0.02}, 1);
    s.mix(x, squeak, 0.04, 0.12f);
    x.resize(s.frames(pace));
    return finishVoice(s, std::move(x), 0.7f);
}

struct Recipe {
    const char* name;
    Samples (*make)(const SoundSynth&);
};

const Recipe kSounds[] = {
    {"enemyScream", scream},
    {"clownLaugh", laugh},
    {"laserAlarm", alarm},
    {"enemyWalk1", [](const SoundSynth& s) { return bootStep(s, 0, false); }},
    {"enemyWalk2", [](const SoundSynth& s) { return bootStep(s, 1, false); }},
    {"enemyRun1", [](const SoundSynth& s) { return bootStep(s, 0, true); }},
    {"enemyRun2", [](const SoundSynth& s) { return bootStep(s, 1, true); }},
    {"clownStep1", [](const SoundSynth& s) { return clownStep(s, 0); }},
    {"clownStep2", [](const SoundSynth& s) { return clownStep(s, 1); }},
};

const Surface kSurfaces[] = {
    // The hunter: grey skin, a filthy boiler suit.
    {"HunterSkin", {0.42f, 0.4f, 0.38f, 1}},
    {"HunterSuit", {0.16f, 0.15f, 0.12f, 1}},
    // The clown's face stays white in the dark; the nose a little glowing red.
    {.name = "ClownFace", .color = {0.92f, 0.92f, 0.9f, 1}, .lit = false},
    {.name = "ClownNose", .color = {0.85f, 0.04f, 0.03f, 1}, .lit = false},
    {"ClownHair", {0.75f, 0.18f, 0.05f, 1}},
    {"ClownSuit", {0.5f, 0.45f, 0.2f, 1}},
    {"ClownRuff", {0.8f, 0.78f, 0.72f, 1}},
    {.name = "LaserRed", .color = {1, 0.05f, 0.03f, 0.6f}, .blend = Material::Blend::Alpha, .lit = false},
};

} // namespace

void registerThreatContent() {
    auto& assets = AssetRegistry::instance();
    const SoundSynth synth(kRate);
    for (const Recipe& r : kSounds) assets.add(synth.clip(r.name, r.make(synth)));
    for (const Surface& s : kSurfaces) assets.add(makeSurface(s));
    // The hunter lumbers, then sprints bent low.
    assets.add(renamed(makeWalkClip({}, kHunterWalkCycle, 22), "HunterWalk"));
    assets.add(renamed(makeRunClip({}, kHunterRunCycle, 48), "HunterRun"));
    assets.add(renamed(makeScreamClip({}, 2.5f), "HunterScream"));
    assets.add(renamed(makeStrikeClip({}, 1.0f), "HunterAttack"));
    // The clown: a slow sway while it waits, a loping chase, a blow.
    assets.add(renamed(makeIdleClip({}, 3.0f), "ClownIdle"));
    assets.add(renamed(makeIdleClip({}, 2.0f), "ClownIdleLadder"));
    assets.add(renamed(makeRunClip({}, kClownChaseCycle, 38), "ClownChase"));
    assets.add(renamed(makeClimbClip({}, 1.0f), "ClownClimb"));
    assets.add(renamed(makeStrikeClip({}, 0.7f), "ClownHit"));
    assets.add(renamed(makeStrikeClip({}, 0.7f), "ClownHitLadder"));
}

} // namespace nh::content
