/*
 * Hands the whole stream to stb_vorbis in one call, checks the channels, rate and length it
 * reports, then scales its 16-bit samples to floats for AudioClip::fromSamples.
 */
#include "engine/audio/vorbis_decoder.h"

#include <climits>
#include <cstdlib>

// The decoder's code comes from the system's stb library; only its declarations are read here.
#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace nh {

std::shared_ptr<AudioClip> decodeVorbis(std::span<const uint8_t> bytes, const std::string& name,
                                        std::string& error) {
    error.clear();
    // stb_vorbis takes the length as an int, so anything above INT_MAX is refused before the cast.
    if (bytes.size() < 4 || bytes.size() > size_t(INT_MAX)) {
        error = "not an Ogg Vorbis stream";
        return nullptr;
    }
    int channels = 0, rate = 0;
    short* pcm = nullptr;
    const int frames = stb_vorbis_decode_memory(bytes.data(), int(bytes.size()), &channels, &rate, &pcm);
    if (frames < 0 || !pcm) {
        std::free(pcm);
        error = "not a readable Ogg Vorbis stream";
        return nullptr;
    }
    std::shared_ptr<AudioClip> clip;
    // These refusals leave clip null and still reach the free below.
    if (channels != 1 && channels != 2)
        error = std::to_string(channels) + " channels: only mono and stereo are read";
    else if (rate <= 0)
        error = "sample rate " + std::to_string(rate) + " is out of range";
    else if (frames == 0)
        error = "no samples";
    else {
        // frames counts samples per channel; the interleaved buffer holds frames * channels.
        std::vector<float> samples(size_t(frames) * size_t(channels));
        // -32768 becomes -1.0, 16384 becomes 0.5.
        for (size_t i = 0; i < samples.size(); ++i) samples[i] = float(pcm[i]) / 32768.0f;
        clip = AudioClip::fromSamples(name, channels, rate, std::move(samples));
    }
    std::free(pcm);
    return clip;
}

} // namespace nh
