/*
 * Registers SoundManager with the component registry under the name "SoundManager".
 */
#include "audio/sound_components.h"

#include "audio/sound_manager.h"

void registerSoundComponents() {
    nh::registerComponent<SoundManager>("SoundManager");
}
