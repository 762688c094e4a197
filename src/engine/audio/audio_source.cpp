/*
 * Turns play calls on the component into voices in the service. The source keeps just the id of
 * its own clip's voice and looks it up on each call, so once that voice has run out, pausing or
 * seeking finds nothing and has no effect. One-shot ids are not kept, so those voices can be ended
 * only together, by Stop or on leaving the service.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "core/game_object.h"
#include "core/log.h"
#include "engine/audio/audio_service.h"

namespace nh {

AudioSource::~AudioSource() {
    leaveService();
}

void AudioSource::OnEnable() {
    // Joining must come before Play, which returns at once while service_ is null.
    if (!service_)
        if (AudioService* s = AudioService::current()) s->join(*this);
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    leaveService();
}
void AudioSource::OnDestroy() {
    leaveService();
}

void AudioSource::leaveService() {
    if (service_) service_->leave(*this);
}

void AudioSource::Play() {
    if (!service_ || !isActiveAndEnabled() || !clip || clip->frames() == 0) return;
    // The old voice is replaced, not rewound, so playing a paused source starts it unpaused.
    if (clipVoice_) service_->endVoice(clipVoice_);
    clipVoice_ = service_->startVoice(*this, clip, false, 1);
}

void AudioSource::Pause() {
    if (auto* v = service_ ? service_->voice(clipVoice_) : nullptr) v->paused = true;
}

void AudioSource::UnPause() {
    if (auto* v = service_ ? service_->voice(clipVoice_) : nullptr) v->paused = false;
}

void AudioSource::Stop() {
    if (service_) service_->endVoices(*this);
    clipVoice_ = 0;
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
    if (!oneShot) {
        log::warning("PlayOneShot on '" + gameObject()->name + "' was called with no audio clip");
        return;
    }
    if (!service_ || !isActiveAndEnabled() || oneShot->frames() == 0) return;
    service_->startVoice(*this, std::move(oneShot), true, volumeScale);
}

bool AudioSource::isPlaying() const {
    const auto* v = service_ ? service_->voice(clipVoice_) : nullptr;
    // Just the voice's own pause counts here; a listener pause or focus loss still reads as
    // playing.
    return v && !v->paused;
}

float AudioSource::time() const {
    const auto* v = service_ ? service_->voice(clipVoice_) : nullptr;
    return v ? float(v->time) : 0.0f;
}

void AudioSource::setTime(float seconds) {
    auto* v = service_ ? service_->voice(clipVoice_) : nullptr;
    if (!v || !std::isfinite(seconds)) return;
    v->time = std::clamp(double(seconds), 0.0, v->clip->lengthSeconds());
    // The count tells the backend that the time jumped, as opposed to having advanced normally.
    ++v->seeks;
}

} // namespace nh
