#pragma once
// A small synthesiser for the game's sound effects: oscillators, envelopes, seeded noise, bells,
// filters and mixing into mono float buffers that become AudioClips. Same inputs, same samples.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace nh::content {

using Samples = std::vector<float>;

enum class Wave { Sine, Triangle, Square, Saw };

// Attack and decay from the start, release before the end, in seconds; sustain is a level 0..1.
struct Adsr {
    double attack = 0.005;
    double decay = 0;
    float sustain = 1;
    double release = 0.005;

    // The gain at `t` seconds into a sound `length` seconds long. Stages that do not fit shrink.
    float at(double t, double length) const;
};

// A deterministic noise source of its own, so clips never depend on the game's random stream.
class NoiseSource {
public:
    explicit NoiseSource(uint32_t seed) : state_(seed * 2654435761u + 1u) {}
    // Uniform in -1..1.
    float next();

private:
    uint32_t state_;
};

// One inharmonic partial of a struck sound: frequency ratio, gain, and seconds to fall by 1/e.
struct Partial {
    float ratio;
    float gain;
    double decay;
};

class SoundSynth {
public:
    explicit SoundSynth(int sampleRate = 44100) : rate_(sampleRate) {}
    int sampleRate() const { return rate_; }
    size_t frames(double seconds) const;

    Samples silence(double seconds) const;
    // A waveform whose frequency may change over time: hz(t) for t in seconds.
    Samples oscillate(Wave wave, const std::function<double(double)>& hz, double seconds,
                      float amplitude) const;
    Samples tone(Wave wave, double hz, double seconds, const Adsr& envelope, float amplitude) const;
    // Glides exponentially from one pitch to the other.
    Samples sweep(Wave wave, double fromHz, double toHz, double seconds, const Adsr& envelope,
                  float amplitude) const;
    // Equal-gain notes summed; `amplitude` is the whole chord's peak at most.
    Samples chord(Wave wave, std::initializer_list<double> hz, double seconds, const Adsr& envelope,
                  float amplitude) const;
    // Struck sound: partials of `hz`, each with its own exponential decay.
    Samples strike(double hz, const std::vector<Partial>& partials, double seconds, float amplitude) const;
    // A church-like bell on `hz`.
    Samples bell(double hz, double seconds, float amplitude) const;
    Samples noise(double seconds, const Adsr& envelope, float amplitude, uint32_t seed) const;
    // Noise through a band-pass around `centreHz`; wider for lower q.
    Samples filteredNoise(double seconds, double centreHz, double q, const Adsr& envelope, float amplitude,
                          uint32_t seed) const;

    // Filters on a buffer at this rate, in place.
    void lowPass(Samples& s, double cutoffHz, double q = 0.707) const;
    void highPass(Samples& s, double cutoffHz, double q = 0.707) const;
    void bandPass(Samples& s, double centreHz, double q) const;

    void applyEnvelope(Samples& s, const Adsr& envelope) const;
    // Multiplies by exp(-t / timeConstant).
    void applyDecay(Samples& s, double timeConstant) const;
    // Multiplies by gain(t), t in seconds.
    void applyGain(Samples& s, const std::function<double(double)>& gain) const;
    // Adds `src` × gain into `dst` from `atSeconds`, growing `dst` when needed.
    void mix(Samples& dst, const Samples& src, double atSeconds, float gain = 1) const;

    std::shared_ptr<AudioClip> clip(std::string name, Samples samples) const;

private:
    int rate_;
};

// Scales so the loudest sample is `peak` (silence stays silent).
void normalize(Samples& s, float peak);
// An effect made ready to play: a short fade in and out, so none starts or stops on a click, and
// its loudest sample at `peak`.
Samples finish(const SoundSynth& synth, Samples x, float peak, const Adsr& fade = Adsr{0.001, 0, 1, 0.004});
float peakOf(const Samples& s);

} // namespace nh::content
