#pragma once
// The backend that really plays, on OpenAL Soft: one pooled OpenAL source per voice, one
// buffer per clip, gain and pitch as the service computed them and each 3D voice placed by its
// direction from the listener. A loopback device renders into memory instead of a sound card.
#include <memory>
#include <string>

#include "engine/audio/audio_backend.h"

namespace nh {

class OpenALAudioBackend : public AudioBackend {
public:
    // The default output device, or the named one; null when it cannot be opened.
    static std::unique_ptr<OpenALAudioBackend> openDevice(const std::string& deviceName = {});
    // A device that mixes only when render() asks, into stereo float frames; null when the
    // library has no loopback support.
    static std::unique_ptr<OpenALAudioBackend> openLoopback(int sampleRate = 44100);
    ~OpenALAudioBackend() override;

    const char* name() const override { return "openal"; }
    void sync(const std::vector<BackendVoice>& voices) override;

    // Loopback only: mixes the next `frames` frames into `out` (left, right interleaved).
    bool render(float* out, int frames);
    size_t sourcesInUse() const;
    size_t buffersHeld() const;

    struct Impl;

private:
    explicit OpenALAudioBackend(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

} // namespace nh
