/*
 * Builds clips in memory, either from a ready sample buffer, stored as given with no check against
 * the channel count or rate, or as a generated sine that goes through the same function.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace nh {

std::shared_ptr<AudioClip> AudioClip::fromSamples(std::string name, int channels, int frequency,
                                                  std::vector<float> samples) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->channels = channels;
    clip->frequency = frequency;
    clip->samples = std::move(samples);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::tone(std::string name, float hz, double seconds, float amplitude,
                                           int frequency) {
    // A negative duration gives zero frames, so the loop, with its unsigned `frames - 1 - i`,
    // never runs.
    const size_t frames = size_t(std::max(0.0, std::round(seconds * frequency)));
    const double fade = std::max(1.0, 0.005 * frequency);
    std::vector<float> samples(frames);
    for (size_t i = 0; i < frames; ++i) {
        // Distance to the nearer end, so the first and last samples are silent; a tone shorter
        // than both fades never reaches full amplitude.
        const double edge = std::min(double(i), double(frames - 1 - i));
        const double envelope = std::min(1.0, edge / fade);
        samples[i] =
            float(amplitude * envelope * std::sin(2.0 * std::numbers::pi * hz * double(i) / frequency));
    }
    return fromSamples(std::move(name), 1, frequency, std::move(samples));
}

} // namespace nh
