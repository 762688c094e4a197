/*
 * Gathers the audio component registrations behind one call, so callers need not include either
 * component's header.
 */
#include "engine/audio/audio_components.h"

#include "core/describe.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"

namespace nh {

void registerAudioComponents() {
    registerComponent<AudioSource>();
    registerComponent<AudioListener>();
}

} // namespace nh
