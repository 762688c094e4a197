#include "content/device_sounds.h"

#include <cmath>
#include <numbers>

#include "content/sound_synth.h"
#include "core/asset.h"

namespace nh::content {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr int kRate = 22050;

// A two-stroke engine at idle: 50 Hz firing with its harmonics and a rattle, whole cycles in the
// loop so it joins itself.
Samples generatorHum(const SoundSynth& s) {
    const double length = 2.0;
    Samples x = s.silence(length);
    for (int h = 1; h <= 8; ++h) {
        const double g = 1.0 / h;
        for (size_t i = 0; i < x.size(); ++i)
            x[i] += float(g * std::sin(2 * kPi * 50.0 * h * double(i) / s.sampleRate()));
    }
    Samples rattle = s.noise(length, Adsr{0, 0, 1, 0}, 0.25f, 7);
    s.lowPass(rattle, 900);
    s.applyGain(rattle, [](double t) { return 0.6 + 0.4 * std::sin(2 * kPi * 25 * t); });
    s.mix(x, rattle, 0);
    normalize(x, 0.6f);
    return x;
}

// The breaker thrown: a clunk, then the mains coming up as a rising hum.
Samples fuseBoxPowerUp(const SoundSynth& s) {
    Samples clunk = s.noise(0.05, Adsr{0.001, 0.04, 0, 0}, 1, 3);
    s.lowPass(clunk, 1500);
    Samples hum = s.sweep(Wave::Saw, 30, 100, 1.2, Adsr{0.2, 0, 1, 0.4}, 0.4f);
    s.lowPass(hum, 600);
    Samples x = s.silence(1.4);
    s.mix(x, clunk, 0);
    s.mix(x, hum, 0.05);
    return finish(s, std::move(x), 0.8f);
}

// Water rushing down and a gurgle of bubbles under it.
Samples flush(const SoundSynth& s) {
    Samples rush = s.noise(2.6, Adsr{0.05, 0.4, 0.7, 1.2}, 1, 11);
    s.lowPass(rush, 1400);
    Samples x = s.silence(2.8);
    s.mix(x, rush, 0);
    for (int k = 0; k < 9; ++k) {
        Samples b = s.sweep(Wave::Sine, 220 + 37 * k, 520 + 41 * k, 0.07, Adsr{0.004, 0, 1, 0.03}, 0.5f);
        s.mix(x, b, 0.6 + 0.19 * k);
    }
    return finish(s, std::move(x), 0.8f);
}

// The lever against an empty cistern: a hollow click.
Samples toiletDry(const SoundSynth& s) {
    Samples x = s.noise(0.03, Adsr{0.001, 0.025, 0, 0}, 1, 5);
    s.bandPass(x, 900, 2);
    s.mix(x, s.tone(Wave::Sine, 180, 0.12, Adsr{0.001, 0.1, 0, 0.01}, 0.4f), 0);
    return finish(s, std::move(x), 0.6f);
}

// The pump's pipes filling: a gurgle that rises as the water comes.
Samples valveGurgle(const SoundSynth& s) {
    Samples x = s.noise(2.0, Adsr{0.3, 0, 1, 0.5}, 0.4f, 9);
    s.lowPass(x, 500);
    for (int k = 0; k < 14; ++k) {
        Samples b = s.sweep(Wave::Sine, 120 + 20 * k, 300 + 30 * k, 0.09, Adsr{0.005, 0, 1, 0.04}, 0.6f);
        s.mix(x, b, 0.1 + 0.13 * k);
    }
    return finish(s, std::move(x), 0.7f);
}

// Running water from a tap, looped.
Samples tapWater(const SoundSynth& s) {
    Samples x = s.noise(2.0, Adsr{0, 0, 1, 0}, 1, 13);
    s.highPass(x, 600);
    s.lowPass(x, 5000);
    s.applyGain(x, [](double t) { return 0.85 + 0.15 * std::sin(2 * kPi * 3 * t); });
    normalize(x, 0.4f);
    return x;
}

// An untuned radio: hiss with a slow swell and the crackle of far-off stations.
Samples radioStatic(const SoundSynth& s) {
    Samples x = s.noise(3.0, Adsr{0, 0, 1, 0}, 0.6f, 17);
    s.bandPass(x, 2200, 0.7);
    s.applyGain(x, [](double t) { return 0.7 + 0.3 * std::sin(2 * kPi * t / 3.0); });
    for (int k = 0; k < 12; ++k) s.mix(x, s.noise(0.012, Adsr{0, 0.01, 0, 0}, 1, 40 + k), 0.13 + 0.23 * k);
    normalize(x, 0.45f);
    return x;
}

// A thin old waltz through a small speaker, under a little hiss: 3 bars at 1 s a bar.
Samples radioMusic(const SoundSynth& s) {
    const double notes[] = {392, 494, 587, 494, 440, 523, 659, 523, 392, 494, 587, 784};
    const double bass[] = {98, 110, 98};
    Samples x = s.silence(3.0);
    for (int i = 0; i < 12; ++i)
        s.mix(x, s.tone(Wave::Triangle, notes[i], 0.3, Adsr{0.01, 0.1, 0.5, 0.1}, 0.4f), i * 0.25);
    for (int b = 0; b < 3; ++b)
        s.mix(x, s.tone(Wave::Sine, bass[b], 0.9, Adsr{0.01, 0.3, 0.4, 0.2}, 0.5f), b);
    s.bandPass(x, 1200, 0.5);
    s.mix(x, s.noise(3.0, Adsr{0, 0, 1, 0}, 0.05f, 21), 0);
    normalize(x, 0.5f);
    return x;
}

// A far voice reading on the night programme: syllables of filtered buzz rising and falling.
Samples radioVoices(const SoundSynth& s) {
    Samples x = s.silence(3.0);
    const double pitch[] = {130, 145, 120, 150, 135, 125, 140, 118, 132};
    for (int k = 0; k < 9; ++k) {
        Samples syl = s.sweep(Wave::Saw, pitch[k], pitch[k] * 0.9, 0.22, Adsr{0.02, 0.05, 0.7, 0.08}, 0.5f);
        s.bandPass(syl, 700 + 150 * (k % 3), 1.5);
        s.mix(x, syl, 0.1 + 0.3 * k + (k > 4 ? 0.15 : 0));
    }
    s.mix(x, s.noise(3.0, Adsr{0, 0, 1, 0}, 0.08f, 23), 0);
    normalize(x, 0.5f);
    return x;
}

// The keyer's tone, looped while it is keyed: 700 Hz in whole cycles.
Samples morseTone(const SoundSynth& s) {
    Samples x = s.silence(0.5);
    for (size_t i = 0; i < x.size(); ++i)
        x[i] = float(0.5 * std::sin(2 * kPi * 700.0 * double(i) / s.sampleRate()));
    return x;
}

// A television on a dead channel: a brighter hiss with the line buzz under it.
Samples tvStatic(const SoundSynth& s) {
    Samples x = s.noise(2.0, Adsr{0, 0, 1, 0}, 0.6f, 29);
    s.highPass(x, 900);
    for (size_t i = 0; i < x.size(); ++i)
        x[i] += float(0.08 * std::sin(2 * kPi * 60.0 * double(i) / s.sampleRate()));
    normalize(x, 0.4f);
    return x;
}

// A small geared motor: a saw whine with the teeth ticking, for three seconds of turning.
Samples antennaMotor(const SoundSynth& s) {
    Samples x = s.tone(Wave::Saw, 140, 3.0, Adsr{0.08, 0, 1, 0.15}, 0.35f);
    s.lowPass(x, 1100);
    for (int k = 0; k < 15; ++k) s.mix(x, s.noise(0.02, Adsr{0, 0.015, 0, 0}, 0.8f, 60 + k), 0.2 * k + 0.05);
    return finish(s, std::move(x), 0.6f);
}

// The elevator's winding gear: a low electric hum over the cable's rumble, looped.
Samples elevatorMotor(const SoundSynth& s) {
    const double length = 2.0;
    Samples x = s.silence(length);
    for (int h = 1; h <= 5; ++h)
        for (size_t i = 0; i < x.size(); ++i)
            x[i] += float(std::sin(2 * kPi * 100.0 * h * double(i) / s.sampleRate()) / (h * h));
    Samples rumble = s.noise(length, Adsr{0, 0, 1, 0}, 0.5f, 71);
    s.lowPass(rumble, 250);
    s.mix(x, rumble, 0);
    normalize(x, 0.5f);
    return x;
}

// Sliding doors: a rolling slide that ends in a soft thud (closing) or a catch (opening).
Samples liftDoor(const SoundSynth& s, bool closing) {
    Samples slide = s.noise(0.9, Adsr{0.1, 0.2, 0.6, 0.3}, 0.5f, closing ? 73 : 79);
    s.bandPass(slide, closing ? 500 : 700, 1.2);
    Samples x = s.silence(1.1);
    s.mix(x, slide, 0);
    Samples end = s.noise(0.06, Adsr{0.001, 0.05, 0, 0}, 1, 83);
    s.lowPass(end, closing ? 400 : 1200);
    s.mix(x, end, 0.9);
    return finish(s, std::move(x), 0.7f);
}
Samples liftDoorOpen(const SoundSynth& s) {
    return liftDoor(s, false);
}
Samples liftDoorClose(const SoundSynth& s) {
    return liftDoor(s, true);
}

struct Recipe {
    const char* name;
    Samples (*make)(const SoundSynth&);
};

const Recipe kRecipes[] = {
    {"generatorHum", generatorHum},
    {"fuseBoxPowerUp", fuseBoxPowerUp},
    {"flush", flush},
    {"toiletDry", toiletDry},
    {"valveGurgle", valveGurgle},
    {"tapWater", tapWater},
    {"radioStatic", radioStatic},
    {"radioMusic", radioMusic},
    {"radioVoices", radioVoices},
    {"morseTone", morseTone},
    {"tvStatic", tvStatic},
    {"antennaMotor", antennaMotor},
    {"elevatorMotor", elevatorMotor},
    {"liftDoorOpen", liftDoorOpen},
    {"liftDoorClose", liftDoorClose},
};

} // namespace

std::vector<std::shared_ptr<AudioClip>> makeDeviceSounds() {
    std::vector<std::shared_ptr<AudioClip>> clips;
    const SoundSynth synth(kRate);
    for (const Recipe& r : kRecipes) clips.push_back(synth.clip(r.name, r.make(synth)));
    return clips;
}

void registerDeviceSounds() {
    for (auto& clip : makeDeviceSounds()) AssetRegistry::instance().add(clip);
}

} // namespace nh::content
