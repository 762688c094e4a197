#pragma once
// The seam between the audio service and what makes sound. The service keeps every voice's
// clock itself; once a frame it hands a backend the voices as they should sound now.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/math.h"
#include "engine/audio/audio_clip.h"

namespace nh {

struct BackendVoice {
    uint64_t id = 0; // stable while the voice lives; a restart is a new voice
    std::shared_ptr<const AudioClip> clip;
    double time = 0;    // seconds into the clip
    unsigned seeks = 0; // bumped when the time jumps, so the backend moves its play position
    float gain = 0;     // everything multiplied in: volumes, group, 3D rolloff, master
    float pitch = 1;    // above 0 unless paused
    bool loop = false;
    bool paused = false;
    // Unit vector from the listener, in the listener's frame (+Z ahead, +X right); straight
    // ahead for 2D sources.
    Vec3 direction{0, 0, 1};
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;
    // Every live voice, in start order; a voice missing since the last call has ended.
    virtual void sync(const std::vector<BackendVoice>& voices) = 0;
};

} // namespace nh
