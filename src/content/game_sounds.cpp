#include "content/game_sounds.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>

#include "content/sound_synth.h"
#include "core/asset.h"

namespace nh::content {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr int kLow = 22050;  // most effects: little above 8 kHz matters in them
constexpr int kHigh = 44100; // clicks and clinks, whose edge is in the top octave

// ---------------------------------------------------------------- the sound manager's sounds

// A dark, slowly breathing minor pad. Every partial is a whole number of cycles in the loop and
// starts at phase zero, so the clip begins and ends at zero and joins itself seamlessly.
Samples background(const SoundSynth& s) {
    const double length = 4.0;
    const double notes[] = {55.0, 65.5, 77.75, 110.0, 116.5};
    const double noteGain[] = {1.0, 0.6, 0.55, 0.35, 0.2};
    Samples x = s.silence(length);
    for (size_t n = 0; n < std::size(notes); ++n)
        for (int h = 1; h <= 6; ++h) {
            const double f = notes[n] * h;
            // Alternate signs keep the partials from all rising together out of the join.
            const double g = ((h + n) % 2 ? -1 : 1) * noteGain[n] / (h * h);
            for (size_t i = 0; i < x.size(); ++i)
                x[i] += float(g * std::sin(2 * kPi * f * double(i) / s.sampleRate()));
        }
    s.applyGain(x, [=](double t) { return 0.75 + 0.25 * std::cos(2 * kPi * 2 * t / length); });
    normalize(x, 0.5f);
    return x;
}

Samples button(const SoundSynth& s) {
    Samples x = s.noise(0.006, Adsr{0.0005, 0.0055, 0, 0}, 0.6f, 11);
    s.highPass(x, 3000);
    Samples blip = s.tone(Wave::Sine, 2200, 0.06, Adsr{0.001, 0, 1, 0.01}, 0.5f);
    s.applyDecay(blip, 0.012);
    s.mix(x, blip, 0);
    s.mix(x, s.silence(0.08), 0);
    return finish(s, std::move(x), 0.7f);
}

// Heartbeat-like double thumps under a trembling minor second: tension that loops every 3.2 s.
Samples chase(const SoundSynth& s) {
    const double length = 3.2;
    Samples x = s.silence(length);
    Samples thump = s.sweep(Wave::Sine, 95, 50, 0.22, Adsr{0.004, 0, 1, 0.06}, 1.0f);
    s.applyDecay(thump, 0.08);
    for (int beat = 0; beat < 8; ++beat) {
        s.mix(x, thump, beat * 0.4, 1.0f);
        s.mix(x, thump, beat * 0.4 + 0.13, 0.6f);
    }
    Samples strings = s.chord(Wave::Triangle, {740, 785}, length, Adsr{0, 0, 1, 0}, 0.3f);
    // 24 tremolo strokes fit the loop exactly and are silent at its ends.
    s.applyGain(strings, [=](double t) { return std::pow(std::sin(kPi * 24 * t / length), 2); });
    s.mix(x, strings, 0);
    x.resize(s.frames(length));
    normalize(x, 0.8f);
    return x;
}

Samples error(const SoundSynth& s) {
    Samples buzz = s.tone(Wave::Square, 140, 0.18, Adsr{0.005, 0.04, 0.8, 0.03}, 0.5f);
    s.mix(buzz, s.tone(Wave::Saw, 147, 0.18, Adsr{0.005, 0.04, 0.8, 0.03}, 0.5f), 0);
    s.lowPass(buzz, 1800);
    Samples x;
    s.mix(x, buzz, 0);
    s.mix(x, buzz, 0.24);
    return finish(s, std::move(x), 0.8f);
}

Samples explosion(const SoundSynth& s) {
    const double length = 2.8;
    Samples blast = s.noise(length, Adsr{0.003, 0, 1, 0.2}, 1, 23);
    s.lowPass(blast, 1400);
    s.applyDecay(blast, 0.35);
    normalize(blast, 1);
    Samples rumble = s.noise(length, Adsr{0.01, 0, 1, 0.4}, 1, 29);
    s.lowPass(rumble, 120);
    s.applyDecay(rumble, 1.1);
    normalize(rumble, 1);
    Samples boom = s.sweep(Wave::Sine, 70, 28, length, Adsr{0.004, 0, 1, 0.3}, 1);
    s.applyDecay(boom, 0.7);
    Samples x;
    s.mix(x, blast, 0, 0.6f);
    s.mix(x, rumble, 0, 0.7f);
    s.mix(x, boom, 0, 0.6f);
    return finish(s, std::move(x), 0.95f);
}

// A low drone that climbs and swells, crowned by a shrill dissonant sting.
Samples preDeath(const SoundSynth& s) {
    const double length = 2.0;
    Samples drone = s.sweep(Wave::Saw, 50, 80, length, Adsr{0.05, 0, 1, 0.25}, 0.5f);
    s.mix(drone, s.sweep(Wave::Saw, 53, 86, length, Adsr{0.05, 0, 1, 0.25}, 0.5f), 0);
    s.lowPass(drone, 500);
    s.applyGain(drone, [=](double t) { return 0.25 + 0.75 * t / length; });
    normalize(drone, 1);
    Samples sting = s.chord(Wave::Triangle, {1245, 1319}, 0.8, Adsr{0.02, 0.3, 0.5, 0.3}, 1);
    Samples x;
    s.mix(x, drone, 0, 0.8f);
    s.mix(x, sting, 1.2, 0.3f);
    return finish(s, std::move(x), 0.9f);
}

Samples hit(const SoundSynth& s) {
    Samples body = s.sweep(Wave::Sine, 110, 40, 0.4, Adsr{0.003, 0, 1, 0.05}, 1);
    s.applyDecay(body, 0.12);
    Samples knock = s.noise(0.04, Adsr{0.001, 0.039, 0, 0}, 1, 37);
    s.lowPass(knock, 250);
    normalize(knock, 1);
    Samples x;
    s.mix(x, body, 0);
    s.mix(x, knock, 0, 0.3f);
    return finish(s, std::move(x), 0.95f);
}

Samples startBell(const SoundSynth& s) {
    return finish(s, s.bell(660, 2.5, 1), 0.9f);
}

// A glockenspiel arpeggio up a major triad to the octave.
Samples objectiveDone(const SoundSynth& s) {
    const std::vector<Partial> glock = {{1, 1, 0.45}, {2.76f, 0.35f, 0.15}, {5.4f, 0.15f, 0.06}};
    const double notes[] = {784, 988, 1175, 1568};
    Samples x;
    for (size_t n = 0; n < std::size(notes); ++n) s.mix(x, s.strike(notes[n], glock, 1.2, 1), n * 0.1);
    return finish(s, std::move(x), 0.8f);
}

Samples oilDrip(const SoundSynth& s) {
    Samples drop = s.sweep(Wave::Sine, 700, 1700, 0.12, Adsr{0.002, 0, 1, 0.03}, 1);
    s.applyDecay(drop, 0.04);
    Samples x = s.silence(0.35);
    s.mix(x, drop, 0);
    s.mix(x, drop, 0.16, 0.25f); // the echo off the tank
    return finish(s, std::move(x), 0.8f);
}

// Touch-tone 9, 1, 1: each digit is its row and column tone together.
Samples dial911(const SoundSynth& s) {
    const Adsr key{0.005, 0, 1, 0.005};
    Samples nine = s.chord(Wave::Sine, {852, 1477}, 0.16, key, 1);
    Samples one = s.chord(Wave::Sine, {697, 1209}, 0.16, key, 1);
    Samples x = s.silence(0.8);
    s.mix(x, nine, 0);
    s.mix(x, one, 0.26);
    s.mix(x, one, 0.52);
    return finish(s, std::move(x), 0.7f);
}

Samples policeSiren(const SoundSynth& s) {
    const double length = 3.2;
    // One wail: up from 620 Hz to 1450 Hz and back.
    auto wail = [=](double t) { return 620 + 830 * 0.5 * (1 - std::cos(2 * kPi * t / length)); };
    Samples x = s.oscillate(Wave::Sine, wail, length, 1);
    s.mix(x, s.oscillate(Wave::Square, wail, length, 0.2f), 0);
    s.lowPass(x, 3000);
    s.applyEnvelope(x, Adsr{0.05, 0, 1, 0.3});
    return finish(s, std::move(x), 0.8f);
}

Samples gogo(const SoundSynth& s) {
    Samples go = s.sweep(Wave::Square, 330, 500, 0.15, Adsr{0.005, 0.05, 0.6, 0.04}, 1);
    s.lowPass(go, 2500);
    Samples x = s.silence(0.45);
    s.mix(x, go, 0);
    s.mix(x, go, 0.22);
    return finish(s, std::move(x), 0.7f);
}

// A starter motor turning an engine that will not catch: a whine pulsed by slowing compressions.
Samples carNotStart(const SoundSynth& s) {
    const double length = 2.4;
    Samples x = s.oscillate(
        Wave::Saw, [=](double t) { return 95 - 12 * t / length; }, length, 1);
    Samples grind = s.noise(length, Adsr{0, 0, 1, 0}, 0.4f, 41);
    s.mix(x, grind, 0);
    s.lowPass(x, 1200);
    s.applyGain(x, [](double t) {
        const double phase = 6.5 * t - 0.3 * t * t; // cranks at 6.5 Hz, tiring to 5 Hz
        return 0.3 + 0.7 * std::pow(0.5 + 0.5 * std::sin(2 * kPi * phase), 2);
    });
    s.applyEnvelope(x, Adsr{0.02, 0, 1, 0.15});
    return finish(s, std::move(x), 0.85f);
}

// "Ha" pulses: a buzzing voice through two vowel formants, each pulse a little lower.
Samples laugh(const SoundSynth& s, double pitch, double formant1, double formant2, double spacing, int pulses,
              uint32_t seed) {
    Samples x;
    for (int i = 0; i < pulses; ++i) {
        const double f = pitch * (1 - 0.04 * i);
        Samples voice = s.sweep(Wave::Saw, f, f * 0.9, 0.2, Adsr{0, 0, 1, 0}, 1);
        s.mix(voice, s.noise(0.2, Adsr{0, 0, 1, 0}, 0.15f, seed + uint32_t(i)), 0);
        Samples a = voice, b = voice;
        s.bandPass(a, formant1, 2);
        s.bandPass(b, formant2, 3);
        s.lowPass(voice, 400);
        Samples ha;
        s.mix(ha, a, 0);
        s.mix(ha, b, 0, 0.6f);
        s.mix(ha, voice, 0, 0.3f);
        s.applyEnvelope(ha, Adsr{0.02, 0.08, 0.6, 0.08});
        s.mix(x, ha, 0.05 + i * spacing);
    }
    s.mix(x, s.silence(0.1), 0.05 + pulses * spacing);
    return finish(s, std::move(x), 0.85f);
}

Samples evilLaugh(const SoundSynth& s) {
    return laugh(s, 130, 750, 1200, 0.28, 5, 43);
}
Samples evilLaughFemale(const SoundSynth& s) {
    return laugh(s, 310, 900, 1400, 0.24, 6, 47);
}

Samples shhhhh(const SoundSynth& s) {
    const Adsr swell{0.35, 0.2, 0.8, 0.5};
    Samples x = s.filteredNoise(1.6, 3500, 1.2, swell, 1, 53);
    s.mix(x, s.filteredNoise(1.6, 6000, 2, swell, 0.5f, 59), 0);
    return finish(s, std::move(x), 0.6f);
}

// Three whispered syllables over a faint wavering tone.
Samples donotstop(const SoundSynth& s) {
    const double length = 1.6;
    Samples breath = s.filteredNoise(length, 1000, 3, Adsr{0, 0, 1, 0}, 1, 61);
    s.mix(breath, s.filteredNoise(length, 1800, 4, Adsr{0, 0, 1, 0}, 0.7f, 67), 0);
    s.mix(breath, s.filteredNoise(length, 2600, 5, Adsr{0, 0, 1, 0}, 0.5f, 71), 0);
    s.applyGain(breath, [](double t) {
        double g = 0;
        for (double start : {0.1, 0.45, 0.85}) {
            const double u = (t - start) / (start > 0.8 ? 0.45 : 0.3);
            if (u > 0 && u < 1) g = std::max(g, std::sin(kPi * u));
        }
        return g;
    });
    normalize(breath, 1);
    Samples tone = s.oscillate(
        Wave::Sine, [](double t) { return 220 + 3 * std::sin(2 * kPi * 5 * t); }, length, 1);
    s.applyEnvelope(tone, Adsr{0.3, 0, 1, 0.4});
    Samples x;
    s.mix(x, breath, 0, 0.8f);
    s.mix(x, tone, 0, 0.25f);
    return finish(s, std::move(x), 0.6f);
}

// Soft lapping water. Every lap is a whole number of cycles in the loop and silent at its ends.
Samples poolAmbiance(const SoundSynth& s) {
    const double length = 4.0;
    Samples x = s.noise(length, Adsr{0, 0, 1, 0}, 1, 73);
    s.lowPass(x, 700);
    Samples slosh = s.filteredNoise(length, 300, 1, Adsr{0, 0, 1, 0}, 1, 79);
    normalize(x, 1);
    s.mix(x, slosh, 0, 0.5f);
    s.applyGain(x, [=](double t) {
        return 0.6 * std::pow(std::sin(3 * kPi * t / length), 2) +
               0.4 * std::pow(std::sin(5 * kPi * t / length), 2);
    });
    normalize(x, 0.45f);
    return x;
}

// ---------------------------------------------------------------- ladders, items and the game

// Metal rungs on wooden rails: a knock with a short ring, a little different on each step.
Samples ladderStep(const SoundSynth& s, int step) {
    const double ring = 480 + 45 * step;
    const std::vector<Partial> rung = {{1, 1, 0.06}, {2.32f, 0.5f, 0.04}, {4.25f, 0.25f, 0.02}};
    Samples x = s.filteredNoise(0.05, 800 + 90 * step, 4, Adsr{0.001, 0.049, 0, 0}, 1, 83 + uint32_t(step));
    Samples thump = s.tone(Wave::Sine, 170 + 12 * step, 0.12, Adsr{0.002, 0, 1, 0.02}, 1);
    s.applyDecay(thump, 0.03);
    s.mix(x, thump, 0, 0.8f);
    s.mix(x, s.strike(ring, rung, 0.25, 1), 0.002, 0.35f);
    return finish(s, std::move(x), 0.8f);
}

Samples itemMetal(const SoundSynth& s) {
    const std::vector<Partial> clank = {
        {1, 1, 0.4}, {2.76f, 0.7f, 0.25}, {5.4f, 0.4f, 0.12}, {8.9f, 0.2f, 0.06}};
    Samples x = s.strike(420, clank, 0.7, 1);
    Samples click = s.noise(0.01, Adsr{0.0005, 0.0095, 0, 0}, 1, 89);
    s.highPass(click, 2000);
    s.mix(x, click, 0, 0.4f);
    return finish(s, std::move(x), 0.8f);
}

Samples itemWood(const SoundSynth& s) {
    Samples x = s.filteredNoise(0.3, 700, 3, Adsr{0.001, 0, 1, 0.01}, 1, 97);
    s.applyDecay(x, 0.03);
    Samples body = s.sweep(Wave::Sine, 220, 180, 0.3, Adsr{0.002, 0, 1, 0.02}, 1);
    s.applyDecay(body, 0.05);
    s.mix(x, body, 0, 0.8f);
    return finish(s, std::move(x), 0.8f);
}

Samples itemPlastic(const SoundSynth& s) {
    Samples x = s.filteredNoise(0.25, 1800, 5, Adsr{0.001, 0, 1, 0.01}, 1, 101);
    s.applyDecay(x, 0.02);
    Samples hollow = s.tone(Wave::Triangle, 600, 0.25, Adsr{0.001, 0, 1, 0.01}, 1);
    s.applyDecay(hollow, 0.03);
    s.mix(x, hollow, 0, 0.7f);
    return finish(s, std::move(x), 0.7f);
}

Samples itemGlass(const SoundSynth& s) {
    const std::vector<Partial> clink = {
        {1, 1, 0.35}, {2.32f, 0.6f, 0.2}, {4.1f, 0.4f, 0.1}, {5.6f, 0.25f, 0.06}};
    Samples x = s.strike(1850, clink, 0.8, 1);
    Samples tick = s.noise(0.004, Adsr{0.0005, 0.0035, 0, 0}, 1, 103);
    s.highPass(tick, 5000);
    s.mix(x, tick, 0, 0.3f);
    return finish(s, std::move(x), 0.7f);
}

// Paper: crackles of high noise, a few loud grains among many soft ones.
Samples itemPaper(const SoundSynth& s) {
    const double length = 0.45;
    Samples x = s.noise(length, Adsr{0.01, 0, 1, 0.1}, 1, 107);
    s.highPass(x, 1500);
    NoiseSource grains(109);
    const size_t grain = s.frames(0.008);
    for (size_t i = 0; i < x.size(); i += grain) {
        const float g = 0.15f + 0.85f * std::pow(0.5f + 0.5f * grains.next(), 3.0f);
        for (size_t j = i; j < std::min(x.size(), i + grain); ++j) x[j] *= g;
    }
    return finish(s, std::move(x), 0.6f);
}

// Glazed pottery: a bright, short ring with a dry tick on top.
Samples itemCeramic(const SoundSynth& s) {
    const std::vector<Partial> ring = {
        {1, 1, 0.12}, {2.1f, 0.6f, 0.08}, {3.7f, 0.4f, 0.05}, {6.2f, 0.2f, 0.03}};
    Samples x = s.strike(1150, ring, 0.4, 1);
    Samples tick = s.noise(0.006, Adsr{0.0005, 0.0055, 0, 0}, 1, 127);
    s.highPass(tick, 3500);
    s.mix(x, tick, 0, 0.5f);
    return finish(s, std::move(x), 0.7f);
}

// Something small picked off a shelf: a light tap and a tiny rattle.
Samples itemSmall(const SoundSynth& s) {
    Samples x = s.filteredNoise(0.03, 3200, 3, Adsr{0.0005, 0.0295, 0, 0}, 1, 131);
    Samples rattle = s.filteredNoise(0.025, 4200, 4, Adsr{0.0005, 0.0245, 0, 0}, 0.6f, 137);
    s.mix(x, rattle, 0.045);
    s.mix(x, rattle, 0.08, 0.5f);
    s.mix(x, s.silence(0.15), 0);
    return finish(s, std::move(x), 0.6f);
}

// ---------------------------------------------------------------- doors, drawers and locks

// Old hinges under load: a saw buzz whose pitch wanders, through a narrow wooden resonance.
Samples creak(const SoundSynth& s, double length, double from, double to, uint32_t seed) {
    NoiseSource wobble(seed);
    std::vector<double> drift;
    for (int i = 0; i < 64; ++i) drift.push_back(0.08 * wobble.next());
    Samples x = s.oscillate(
        Wave::Saw,
        [=](double t) {
            const double u = t / length;
            const size_t k = std::min(drift.size() - 1, size_t(u * double(drift.size())));
            return (from + (to - from) * u) * (1 + drift[k]);
        },
        length, 1);
    s.bandPass(x, 900, 2.5);
    Samples body = x;
    s.bandPass(body, 420, 3);
    s.mix(x, body, 0, 0.8f);
    // Stick-slip: the creak comes in grains.
    s.applyGain(
        x, [](double t) { return 0.55 + 0.45 * std::sin(2 * kPi * 23 * t + 3 * std::sin(2 * kPi * 3 * t)); });
    s.applyEnvelope(x, Adsr{0.06, 0, 1, 0.2});
    normalize(x, 1);
    return x;
}

// The latch snapping in or out of the strike plate.
Samples latch(const SoundSynth& s, double hz, uint32_t seed) {
    const std::vector<Partial> metal = {{1, 1, 0.03}, {2.4f, 0.6f, 0.02}, {5.1f, 0.3f, 0.01}};
    Samples x = s.strike(hz, metal, 0.08, 1);
    Samples click = s.noise(0.004, Adsr{0.0003, 0.0037, 0, 0}, 1, seed);
    s.highPass(click, 2500);
    s.mix(x, click, 0, 0.7f);
    normalize(x, 1);
    return x;
}

// A door leaf meeting its frame: a dull wooden thump.
Samples thump(const SoundSynth& s, double hz, uint32_t seed) {
    Samples body = s.sweep(Wave::Sine, hz, hz * 0.6, 0.3, Adsr{0.002, 0, 1, 0.05}, 1);
    s.applyDecay(body, 0.07);
    Samples knock = s.filteredNoise(0.08, 300, 1.5, Adsr{0.001, 0.079, 0, 0}, 1, seed);
    Samples x;
    s.mix(x, body, 0);
    s.mix(x, knock, 0, 0.6f);
    normalize(x, 1);
    return x;
}

Samples doorAjar(const SoundSynth& s) {
    Samples x;
    s.mix(x, latch(s, 1900, 139), 0, 0.7f);
    s.mix(x, creak(s, 0.7, 210, 260, 141), 0.08, 0.55f);
    return finish(s, std::move(x), 0.75f);
}

Samples doorOpen(const SoundSynth& s) {
    Samples x = creak(s, 1.4, 260, 170, 149);
    s.applyGain(x, [](double t) { return t < 0.9 ? 1.0 : 1.0 - 0.5 * (t - 0.9) / 0.5; });
    return finish(s, std::move(x), 0.7f);
}

Samples doorClose(const SoundSynth& s) {
    Samples x;
    s.mix(x, creak(s, 0.45, 180, 240, 151), 0, 0.4f);
    s.mix(x, thump(s, 95, 157), 0.4, 1);
    s.mix(x, latch(s, 1700, 163), 0.43, 0.5f);
    return finish(s, std::move(x), 0.85f);
}

// The handle pulled against the bolt: three quick rattles.
Samples doorLocked(const SoundSynth& s) {
    Samples x;
    for (int i = 0; i < 3; ++i) {
        s.mix(x, latch(s, 1300 + 90 * i, 167 + uint32_t(i)), 0.11 * i, 0.8f - 0.15f * float(i));
        s.mix(x, thump(s, 140, 173 + uint32_t(i)), 0.11 * i + 0.004, 0.35f);
    }
    s.mix(x, s.silence(0.1), 0.33);
    return finish(s, std::move(x), 0.8f);
}

// A key turning in the lock: a scrape, then the bolt going back with a double clack.
Samples doorUnlocked(const SoundSynth& s) {
    Samples scrape = s.filteredNoise(0.18, 3000, 2, Adsr{0.02, 0, 1, 0.03}, 0.4f, 179);
    Samples x;
    s.mix(x, scrape, 0);
    s.mix(x, latch(s, 1500, 181), 0.17, 0.9f);
    s.mix(x, latch(s, 1150, 191), 0.24, 0.8f);
    s.mix(x, s.silence(0.12), 0.28);
    return finish(s, std::move(x), 0.8f);
}

// A wooden drawer on dry runners.
Samples drawerSlide(const SoundSynth& s, double length, uint32_t seed) {
    Samples x = s.filteredNoise(length, 650, 1.2, Adsr{0.04, 0, 1, 0.08}, 1, seed);
    Samples grain = s.filteredNoise(length, 1800, 3, Adsr{0.04, 0, 1, 0.08}, 0.6f, seed + 1);
    s.mix(x, grain, 0);
    s.applyGain(x, [](double t) { return 0.6 + 0.4 * std::sin(2 * kPi * 11 * t); });
    normalize(x, 1);
    return x;
}

Samples drawerOpen(const SoundSynth& s) {
    Samples x = drawerSlide(s, 0.45, 193);
    s.mix(x, thump(s, 180, 197), 0.42, 0.35f);
    return finish(s, std::move(x), 0.7f);
}

Samples drawerClose(const SoundSynth& s) {
    Samples x = drawerSlide(s, 0.3, 199);
    s.mix(x, thump(s, 150, 211), 0.28, 0.7f);
    return finish(s, std::move(x), 0.75f);
}

// A wall switch or a device's push button: a firm plastic click.
Samples buttonPress(const SoundSynth& s) {
    Samples x = s.filteredNoise(0.012, 2400, 2, Adsr{0.0005, 0.0115, 0, 0}, 1, 223);
    Samples body = s.tone(Wave::Sine, 420, 0.05, Adsr{0.001, 0, 1, 0.01}, 0.6f);
    s.applyDecay(body, 0.01);
    s.mix(x, body, 0);
    s.mix(x, s.silence(0.1), 0);
    return finish(s, std::move(x), 0.7f);
}

// The padlock's shackle springing open.
Samples padlockOpen(const SoundSynth& s) {
    Samples x;
    s.mix(x, latch(s, 2300, 227), 0);
    s.mix(x, latch(s, 1700, 229), 0.06, 0.6f);
    s.mix(x, s.silence(0.15), 0.08);
    return finish(s, std::move(x), 0.8f);
}

// Each keypad key: a short square beep.
Samples keypadBeep(const SoundSynth& s) {
    Samples x = s.tone(Wave::Square, 1400, 0.07, Adsr{0.002, 0, 1, 0.01}, 0.5f);
    s.lowPass(x, 4000);
    return finish(s, std::move(x), 0.5f);
}

// A wrong code: two low, flat beeps.
Samples keypadWrong(const SoundSynth& s) {
    Samples beep = s.tone(Wave::Square, 330, 0.16, Adsr{0.003, 0, 1, 0.02}, 0.5f);
    s.mix(beep, s.tone(Wave::Square, 311, 0.16, Adsr{0.003, 0, 1, 0.02}, 0.5f), 0);
    s.lowPass(beep, 2200);
    Samples x;
    s.mix(x, beep, 0);
    s.mix(x, beep, 0.22);
    return finish(s, std::move(x), 0.7f);
}

// An old two-tone doorbell: ding, dong.
Samples doorBell(const SoundSynth& s) {
    const std::vector<Partial> chime = {
        {1, 1, 0.9}, {2.0f, 0.25f, 0.4}, {3.0f, 0.12f, 0.2}, {4.2f, 0.08f, 0.1}};
    Samples x;
    s.mix(x, s.strike(784, chime, 1.6, 1), 0);
    s.mix(x, s.strike(622, chime, 2.0, 1), 0.55);
    return finish(s, std::move(x), 0.75f);
}

Samples takeItem(const SoundSynth& s) {
    Samples x = s.filteredNoise(0.2, 2500, 0.8, Adsr{0.08, 0, 1, 0.1}, 0.5f, 113);
    s.mix(x, s.sweep(Wave::Sine, 500, 1000, 0.12, Adsr{0.005, 0, 1, 0.04}, 1), 0.08, 0.5f);
    s.mix(x, s.silence(0.3), 0);
    return finish(s, std::move(x), 0.7f);
}

// Three falling notes into a long low one over a drone.
Samples gameOver(const SoundSynth& s) {
    const double notes[] = {196.0, 155.6, 130.8};
    Samples x;
    for (size_t n = 0; n < std::size(notes); ++n) {
        Samples note = s.chord(Wave::Saw, {notes[n], notes[n] * 1.003}, 0.5, Adsr{0.01, 0.15, 0.6, 0.15}, 1);
        s.lowPass(note, 1200);
        s.mix(x, note, n * 0.45);
    }
    Samples last = s.chord(Wave::Saw, {123.5, 124.0}, 1.3, Adsr{0.02, 0.3, 0.6, 0.8}, 1);
    s.lowPass(last, 900);
    s.mix(x, last, 1.35);
    s.mix(x, s.tone(Wave::Sine, 61.7, 2.6, Adsr{0.3, 0, 1, 0.8}, 1), 0, 0.4f);
    return finish(s, std::move(x), 0.85f);
}

// ---------------------------------------------------------------- the night and the house

// A far crack, then the long low roll that tumbles away.
Samples thunder(const SoundSynth& s) {
    Samples x = s.filteredNoise(0.35, 900, 0.8, Adsr{0.002, 0.3, 0, 0.05}, 0.7f, 401);
    Samples roll = s.noise(5.5, Adsr{0.15, 0.8, 0.6, 3.5}, 1, 402);
    s.lowPass(roll, 160);
    s.lowPass(roll, 160);
    NoiseSource wobble(403);
    double g = 1, target = 1;
    const size_t step = s.frames(0.12);
    for (size_t i = 0; i < roll.size(); ++i) {
        if (i % step == 0) target = 0.45 + 0.55 * std::abs(wobble.next());
        g += (target - g) * 0.0008;
        roll[i] *= float(g);
    }
    s.mix(x, roll, 0.05);
    return finish(s, std::move(x), 0.9f);
}

// Steady rain: hiss with patters on top. The loop fades in and out at its ends under the same
// noise, so the join is a soft dip rather than a click.
Samples rainLoop(const SoundSynth& s) {
    const double length = 4.0;
    Samples x = s.filteredNoise(length, 2500, 0.5, Adsr{0.05, 0, 1, 0.05}, 0.35f, 404);
    NoiseSource drops(405);
    for (int i = 0; i < 160; ++i) {
        const double at = (0.5 + 0.5 * drops.next()) * (length - 0.05);
        Samples d = s.filteredNoise(0.02, 3000 + 2500 * std::abs(drops.next()), 4, Adsr{0.001, 0.018, 0, 0},
                                    0.4f, uint32_t(406 + i));
        s.mix(x, d, std::max(0.0, at), 0.3f + 0.4f * float(std::abs(drops.next())));
    }
    normalize(x, 0.5f);
    return x;
}

// The wall clock: a small dry wooden tick.
Samples clockTick(const SoundSynth& s) {
    Samples x = s.filteredNoise(0.012, 3200, 3, Adsr{0.0005, 0.011, 0, 0}, 0.8f, 407);
    s.mix(x, s.strike(1800, {{1, 1, 0.006}, {2.7, 0.4, 0.003}}, 0.03, 0.4f), 0);
    s.mix(x, s.silence(0.1), 0);
    return finish(s, std::move(x), 0.5f);
}

// The fan's hum: the motor's mains buzz and the air, looped on whole cycles.
Samples fanHum(const SoundSynth& s) {
    const double length = 2.0;
    Samples x = s.silence(length);
    for (int h = 1; h <= 4; ++h)
        for (size_t i = 0; i < x.size(); ++i)
            x[i] += float(0.3 / h * std::sin(2 * kPi * 50 * h * double(i) / s.sampleRate()));
    Samples air = s.filteredNoise(length, 600, 0.7, Adsr{0.05, 0, 1, 0.05}, 0.3f, 408);
    s.mix(x, air, 0);
    normalize(x, 0.4f);
    return x;
}

// A music box: a slow minor lullaby of plucked high tines, looped on its last note's tail.
Samples musicBoxTune(const SoundSynth& s) {
    const double beat = 0.42;
    const double notes[] = {1318.5, 1174.7, 1046.5, 987.8,  1046.5, 880.0, 0,     880.0,
                            987.8,  1046.5, 1174.7, 1046.5, 987.8,  830.6, 880.0, 0};
    Samples x = s.silence(beat * double(std::size(notes)));
    for (size_t i = 0; i < std::size(notes); ++i) {
        if (notes[i] <= 0) continue;
        Samples tine = s.strike(notes[i], {{1, 1, 0.5}, {3.0, 0.25, 0.08}, {5.4, 0.1, 0.03}}, 1.2, 0.6f);
        s.mix(x, tine, double(i) * beat);
    }
    x.resize(s.frames(beat * double(std::size(notes))));
    s.applyEnvelope(x, Adsr{0.002, 0, 1, 0.05});
    normalize(x, 0.55f);
    return x;
}

// An old record: a thin waltz through a narrow band, under crackle and hiss.
Samples gramophoneTune(const SoundSynth& s) {
    const double beat = 0.38;
    const double notes[] = {392.0, 0, 466.2, 440.0, 392.0, 0, 349.2, 311.1,
                            293.7, 0, 311.1, 349.2, 392.0, 0, 0};
    Samples x = s.silence(beat * double(std::size(notes)));
    for (size_t i = 0; i < std::size(notes); ++i) {
        if (notes[i] <= 0) continue;
        Samples n =
            s.chord(Wave::Saw, {notes[i], notes[i] * 0.5}, beat * 1.6, Adsr{0.01, 0.2, 0.5, 0.2}, 0.6f);
        s.mix(x, n, double(i) * beat);
    }
    x.resize(s.frames(beat * double(std::size(notes))));
    s.bandPass(x, 900, 0.7);
    Samples hiss =
        s.filteredNoise(double(x.size()) / s.sampleRate(), 4000, 0.6, Adsr{0.02, 0, 1, 0.02}, 0.05f, 411);
    s.mix(x, hiss, 0);
    NoiseSource pops(412);
    for (int i = 0; i < 90; ++i) {
        const double at = (0.5 + 0.5 * pops.next()) * (double(x.size()) / s.sampleRate() - 0.01);
        Samples pop = s.noise(0.003, Adsr{0.0002, 0.0028, 0, 0}, 0.3f + 0.3f * std::abs(pops.next()),
                              uint32_t(413 + i));
        s.mix(x, pop, std::max(0.0, at));
    }
    s.applyEnvelope(x, Adsr{0.02, 0, 1, 0.05});
    normalize(x, 0.5f);
    return x;
}

// Gas from the hob: a steady soft hiss.
Samples gasHiss(const SoundSynth& s) {
    Samples x = s.filteredNoise(2.0, 5000, 0.5, Adsr{0.05, 0, 1, 0.05}, 0.3f, 414);
    normalize(x, 0.3f);
    return x;
}

struct Recipe {
    const char* name;
    int rate;
    Samples (*make)(const SoundSynth&);
};

const Recipe kRecipes[] = {
    {"background", kLow, background},
    {"button", kHigh, button},
    {"chase", kLow, chase},
    {"error", kLow, error},
    {"explosion", kLow, explosion},
    {"preDeath", kLow, preDeath},
    {"hit", kLow, hit},
    {"startBell", kLow, startBell},
    {"objectiveDone", kLow, objectiveDone},
    {"oilDrip", kLow, oilDrip},
    {"dial911", kLow, dial911},
    {"policeSiren", kLow, policeSiren},
    {"gogo", kLow, gogo},
    {"carNotStart", kLow, carNotStart},
    {"evilLaugh", kLow, evilLaugh},
    {"evilLaughFemale", kLow, evilLaughFemale},
    {"shhhhh", kLow, shhhhh},
    {"donotstop", kLow, donotstop},
    {"poolAmbiance", kLow, poolAmbiance},
    {"ladderStep0", kLow, [](const SoundSynth& s) { return ladderStep(s, 0); }},
    {"ladderStep1", kLow, [](const SoundSynth& s) { return ladderStep(s, 1); }},
    {"ladderStep2", kLow, [](const SoundSynth& s) { return ladderStep(s, 2); }},
    {"ladderStep3", kLow, [](const SoundSynth& s) { return ladderStep(s, 3); }},
    {"itemMetal", kLow, itemMetal},
    {"itemWood", kLow, itemWood},
    {"itemPlastic", kLow, itemPlastic},
    {"itemGlass", kHigh, itemGlass},
    {"itemPaper", kHigh, itemPaper},
    {"itemCeramic", kHigh, itemCeramic},
    {"itemSmall", kHigh, itemSmall},
    {"doorAjar", kLow, doorAjar},
    {"doorOpen", kLow, doorOpen},
    {"doorClose", kLow, doorClose},
    {"doorLocked", kLow, doorLocked},
    {"doorUnlocked", kLow, doorUnlocked},
    {"drawerOpen", kLow, drawerOpen},
    {"drawerClose", kLow, drawerClose},
    {"buttonPress", kHigh, buttonPress},
    {"padlockOpen", kHigh, padlockOpen},
    {"keypadBeep", kLow, keypadBeep},
    {"keypadWrong", kLow, keypadWrong},
    {"doorBell", kLow, doorBell},
    {"takeItem", kLow, takeItem},
    {"gameOver", kLow, gameOver},
    {"thunder", kLow, thunder},
    {"rainLoop", kLow, rainLoop},
    {"clockTick", kHigh, clockTick},
    {"fanHum", kLow, fanHum},
    {"musicBoxTune", kHigh, musicBoxTune},
    {"gramophoneTune", kLow, gramophoneTune},
    {"gasHiss", kLow, gasHiss},
};

} // namespace

std::vector<std::shared_ptr<AudioClip>> makeGameSounds() {
    return makeGameSounds(0, 1);
}

std::vector<std::shared_ptr<AudioClip>> makeGameSounds(size_t part, size_t parts) {
    std::vector<std::shared_ptr<AudioClip>> clips;
    for (size_t i = part; i < std::size(kRecipes); i += std::max<size_t>(parts, 1)) {
        const Recipe& r = kRecipes[i];
        const SoundSynth synth(r.rate);
        clips.push_back(synth.clip(r.name, r.make(synth)));
    }
    return clips;
}

void registerGameSounds() {
    for (auto& clip : makeGameSounds()) AssetRegistry::instance().add(clip);
}

} // namespace nh::content
