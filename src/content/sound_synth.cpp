/*
 * Builds sounds as mono float buffers: a generator fills one from a wave, noise or decaying
 * partials, filters, envelopes and gains reshape it in place, and mix lays it into another. Times
 * in seconds become sample counts through frames, so buffer lengths follow from the synth's rate.
 * That rate is the synth's only state, so calls do not affect one another, and noise repeats for
 * the same seed. finish belongs last, just before clip, because filtering and mixing move the
 * peak.
 */
#include "content/sound_synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace nh::content {

namespace {
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Phase counts cycles, not radians, and only its fraction matters, so callers may let it grow
// without wrapping it.
float waveAt(Wave wave, double phase) {
    const double p = phase - std::floor(phase);
    switch (wave) {
    case Wave::Sine:
        return float(std::sin(kTwoPi * p));
    // Every shape starts at zero and rises, like the sine, so clips begin without a step.
    case Wave::Triangle:
        return float(p < 0.25 ? 4 * p : p < 0.75 ? 2 - 4 * p : 4 * p - 4);
    case Wave::Square:
        return p < 0.5 ? 1.0f : -1.0f;
    case Wave::Saw:
        return float(p < 0.5 ? 2 * p : 2 * p - 2);
    }
    return 0;
}

struct Biquad {
    double b0, b1, b2, a1, a2;
    // The two past inputs and outputs start at zero, as if silence came before the buffer. They
    // are kept as doubles so that rounding to float does not feed back into later samples.
    void run(Samples& s) const {
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        for (float& v : s) {
            const double x = v;
            const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
            x2 = x1;
            x1 = x;
            y2 = y1;
            y1 = y;
            v = float(y);
        }
    }
};

enum class Pass { Low, High, Band };

// The usual audio-cookbook biquads; the band-pass peaks at 0 dB.
Biquad design(Pass pass, double hz, double q, int rate) {
    // The clamp keeps w0 strictly between 0 and pi, so alpha stays positive and a0 above 1. At a
    // rate of 22050 the highest usable frequency is 10804.5 Hz; the floor on q prevents a division
    // by zero.
    const double w0 = kTwoPi * std::clamp(hz, 1.0, 0.49 * rate) / rate;
    const double c = std::cos(w0);
    const double alpha = std::sin(w0) / (2 * std::max(q, 0.05));
    const double a0 = 1 + alpha;
    double b0 = 0, b1 = 0, b2 = 0;
    switch (pass) {
    case Pass::Low:
        b0 = (1 - c) / 2, b1 = 1 - c, b2 = (1 - c) / 2;
        break;
    case Pass::High:
        b0 = (1 + c) / 2, b1 = -(1 + c), b2 = (1 + c) / 2;
        break;
    case Pass::Band:
        b0 = alpha, b1 = 0, b2 = -alpha;
        break;
    }
    // Dividing by a0 makes the coefficient of the current output 1, which run takes for granted.
    return {b0 / a0, b1 / a0, b2 / a0, -2 * c / a0, (1 - alpha) / a0};
}
} // namespace

float Adsr::at(double t, double length) const {
    if (t < 0 || t > length || length <= 0) return 0;
    double a = attack, d = decay, r = release;
    const double total = a + d + r;
    // Shrinking all three stages by one factor keeps their proportions and leaves no sustain. With
    // attack 0.1, decay 0.1 and release 0.2 in a 0.2 s sound, k is 0.5 and they last 0.05, 0.05
    // and 0.1.
    if (total > length) {
        const double k = length / total;
        a *= k, d *= k, r *= k;
    }
    // A stage of zero length fails its comparison and is skipped, so neither division sees a zero.
    auto before = [&](double u) {
        if (u < a) return u / a;
        if (u < a + d) return 1.0 - (1.0 - sustain) * (u - a) / d;
        return double(sustain);
    };
    const double releaseStart = length - r;
    // The release fades from the level reached at its start, not from 1, so the gain has no jump
    // there.
    if (t >= releaseStart && r > 0) return float(before(releaseStart) * (length - t) / r);
    return float(before(t));
}

float NoiseSource::next() {
    state_ = state_ * 1664525u + 1013904223u;
    // The top 24 bits fit a float exactly; dividing by 2^23 gives 0 to just under 2, shifted to -1
    // to just under 1. The dropped low bits of such a generator repeat soonest.
    return float(state_ >> 8) / float(1u << 23) - 1.0f;
}

size_t SoundSynth::frames(double seconds) const {
    return size_t(std::max(0.0, std::round(seconds * rate_)));
}

Samples SoundSynth::silence(double seconds) const {
    return Samples(frames(seconds), 0.0f);
}

Samples SoundSynth::oscillate(Wave wave, const std::function<double(double)>& hz, double seconds,
                              float amplitude) const {
    Samples s(frames(seconds));
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        s[i] = amplitude * waveAt(wave, phase);
        // Summing the phase step by step keeps the wave continuous while hz changes; multiplying
        // the current frequency by the time would make it jump.
        phase += hz(double(i) / rate_) / rate_;
    }
    return s;
}

Samples SoundSynth::tone(Wave wave, double hz, double seconds, const Adsr& envelope, float amplitude) const {
    Samples s = oscillate(
        wave, [hz](double) { return hz; }, seconds, amplitude);
    applyEnvelope(s, envelope);
    return s;
}

Samples SoundSynth::sweep(Wave wave, double fromHz, double toHz, double seconds, const Adsr& envelope,
                          float amplitude) const {
    // Equal times give equal pitch ratios: 100 to 400 Hz passes 200 Hz halfway. Both frequencies
    // must be positive.
    const double ratio = toHz / fromHz;
    Samples s = oscillate(
        wave, [=](double t) { return fromHz * std::pow(ratio, t / seconds); }, seconds, amplitude);
    applyEnvelope(s, envelope);
    return s;
}

Samples SoundSynth::chord(Wave wave, std::initializer_list<double> hz, double seconds, const Adsr& envelope,
                          float amplitude) const {
    Samples s = silence(seconds);
    const float each = amplitude / float(std::max<size_t>(1, hz.size()));
    for (double f : hz)
        mix(s,
            oscillate(
                wave, [f](double) { return f; }, seconds, each),
            0);
    applyEnvelope(s, envelope);
    return s;
}

Samples SoundSynth::strike(double hz, const std::vector<Partial>& partials, double seconds,
                           float amplitude) const {
    Samples s = silence(seconds);
    for (const Partial& p : partials) {
        const double f = hz * p.ratio;
        if (f >= 0.45 * rate_) continue; // would fold back as a false tone
        for (size_t i = 0; i < s.size(); ++i) {
            const double t = double(i) / rate_;
            s[i] += float(p.gain * std::exp(-t / p.decay) * std::sin(kTwoPi * f * t));
        }
    }
    // The partials may sum above 1 and are still sounding at the end, so the envelope closes the
    // tail before the peak is set.
    applyEnvelope(s, Adsr{0.002, 0, 1, 0.01});
    normalize(s, amplitude);
    return s;
}

Samples SoundSynth::bell(double hz, double seconds, float amplitude) const {
    // Partials of a struck bell: the hum below the strike note, the higher ones dying first.
    const std::vector<Partial> partials = {
        {0.56f, 1.0f, 0.40 * seconds},  {0.92f, 0.67f, 0.33 * seconds}, {1.19f, 1.0f, 0.24 * seconds},
        {1.71f, 1.8f, 0.20 * seconds},  {2.00f, 2.67f, 0.12 * seconds}, {2.74f, 1.67f, 0.13 * seconds},
        {3.00f, 1.46f, 0.09 * seconds}, {3.76f, 1.33f, 0.07 * seconds}, {4.07f, 1.33f, 0.055 * seconds},
    };
    return strike(hz, partials, seconds, amplitude);
}

Samples SoundSynth::noise(double seconds, const Adsr& envelope, float amplitude, uint32_t seed) const {
    NoiseSource source(seed);
    Samples s(frames(seconds));
    for (float& v : s) v = amplitude * source.next();
    applyEnvelope(s, envelope);
    return s;
}

Samples SoundSynth::filteredNoise(double seconds, double centreHz, double q, const Adsr& envelope,
                                  float amplitude, uint32_t seed) const {
    // This flat envelope leaves the noise at full level, so the caller's envelope shapes the sound
    // once, after the filter's loss of level has been made up.
    Samples s = noise(seconds, Adsr{0, 0, 1, 0}, 1, seed);
    bandPass(s, centreHz, q);
    normalize(s, amplitude);
    applyEnvelope(s, envelope);
    return s;
}

void SoundSynth::lowPass(Samples& s, double cutoffHz, double q) const {
    design(Pass::Low, cutoffHz, q, rate_).run(s);
}
void SoundSynth::highPass(Samples& s, double cutoffHz, double q) const {
    design(Pass::High, cutoffHz, q, rate_).run(s);
}
void SoundSynth::bandPass(Samples& s, double centreHz, double q) const {
    design(Pass::Band, centreHz, q, rate_).run(s);
}

void SoundSynth::applyEnvelope(Samples& s, const Adsr& envelope) const {
    // The length comes from the samples present, so a buffer resized or mixed longer still gets
    // its release at its real end.
    const double length = double(s.size()) / rate_;
    for (size_t i = 0; i < s.size(); ++i) s[i] *= envelope.at(double(i) / rate_, length);
}

void SoundSynth::applyDecay(Samples& s, double timeConstant) const {
    for (size_t i = 0; i < s.size(); ++i) s[i] *= float(std::exp(-double(i) / rate_ / timeConstant));
}

void SoundSynth::applyGain(Samples& s, const std::function<double(double)>& gain) const {
    for (size_t i = 0; i < s.size(); ++i) s[i] *= float(gain(double(i) / rate_));
}

// A negative start counts as 0, and dst is never shortened. Sums are not limited, so overlapping
// sounds may exceed 1 until they are normalized.
void SoundSynth::mix(Samples& dst, const Samples& src, double atSeconds, float gain) const {
    const size_t start = frames(atSeconds);
    if (dst.size() < start + src.size()) dst.resize(start + src.size(), 0.0f);
    for (size_t i = 0; i < src.size(); ++i) dst[start + i] += gain * src[i];
}

std::shared_ptr<AudioClip> SoundSynth::clip(std::string name, Samples samples) const {
    return AudioClip::fromSamples(std::move(name), 1, rate_, std::move(samples));
}

float peakOf(const Samples& s) {
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::fabs(v));
    return peak;
}

void normalize(Samples& s, float peak) {
    const float current = peakOf(s);
    // Silence has no peak to scale from, and dividing by it would fill the buffer with invalid
    // numbers.
    if (current <= 0) return;
    const float k = peak / current;
    for (float& v : s) v *= k;
}

// Fading comes first because it may lower the loudest sample; scaling afterwards still lands on
// the requested peak.
Samples finish(const SoundSynth& synth, Samples x, float peak, const Adsr& fade) {
    synth.applyEnvelope(x, fade);
    normalize(x, peak);
    return x;
}

} // namespace nh::content
