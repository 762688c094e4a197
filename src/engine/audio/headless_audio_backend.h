#pragma once
// The backend that hears nothing: the service's simulated voices are the whole truth, and the
// last frame's hand-over is kept for a test to read.
#include "engine/audio/audio_backend.h"

namespace nh {

class HeadlessAudioBackend : public AudioBackend {
public:
    const char* name() const override { return "headless"; }
    void sync(const std::vector<BackendVoice>& voices) override { heard_ = voices; }
    const std::vector<BackendVoice>& heard() const { return heard_; }

private:
    std::vector<BackendVoice> heard_;
};

} // namespace nh
