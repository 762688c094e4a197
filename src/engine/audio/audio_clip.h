#pragma once
// A sound as shared content: PCM samples with a name, a sample rate and a length in seconds,
// decoded from a WAV or Ogg Vorbis file or generated in code. Samples are fixed once played.
#include <memory>
#include <string>
#include <vector>

#include "core/asset.h"

namespace nh {

class AudioClip : public Asset {
public:
    static constexpr const char* AssetKind = "AudioClip";
    const char* kind() const override { return AssetKind; }

    int channels = 1;           // 1 (mono) or 2 (stereo, left first)
    int frequency = 44100;      // frames per second
    std::vector<float> samples; // interleaved, nominally within -1..1

    size_t frames() const { return channels > 0 ? samples.size() / size_t(channels) : 0; }
    // In seconds, at pitch 1.
    float length() const { return float(lengthSeconds()); }
    double lengthSeconds() const { return frequency > 0 ? double(frames()) / double(frequency) : 0.0; }

    static std::shared_ptr<AudioClip> fromSamples(std::string name, int channels, int frequency,
                                                  std::vector<float> samples);
    // A mono sine tone with 5 ms fades at both ends, so it starts and stops without a click.
    static std::shared_ptr<AudioClip> tone(std::string name, float hz, double seconds, float amplitude = 0.5f,
                                           int frequency = 44100);
};

} // namespace nh
