/*
 * Ties a listener's enabled life to the service's listener list. Disabling, destroying and
 * destructing all go through leaveService, which can run repeatedly because removal nulls
 * service_. The static calls look up the current service each time; without one the setters do
 * nothing.
 */
#include "engine/audio/audio_listener.h"

#include "engine/audio/audio_service.h"

namespace nh {

AudioListener::~AudioListener() {
    leaveService();
}

void AudioListener::OnEnable() {
    if (AudioService* s = AudioService::current()) s->addListener(*this);
}

void AudioListener::OnDisable() {
    leaveService();
}
void AudioListener::OnDestroy() {
    leaveService();
}

void AudioListener::leaveService() {
    if (service_) service_->removeListener(*this);
}

void AudioListener::setPaused(bool paused) {
    if (AudioService* s = AudioService::current()) s->setListenerPaused(paused);
}

bool AudioListener::paused() {
    AudioService* s = AudioService::current();
    return s && s->listenerPaused();
}

void AudioListener::setVolume(float volume) {
    if (AudioService* s = AudioService::current()) s->setMasterVolume(volume);
}

float AudioListener::volume() {
    AudioService* s = AudioService::current();
    // Without a service this reports full volume, the same value a new service starts with.
    return s ? s->masterVolume() : 1.0f;
}

} // namespace nh
