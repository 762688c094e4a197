#include "game/audio/sound_components.h"

#include "game/audio/sound_manager.h"

void registerSoundComponents() {
    nh::registerComponent<SoundManager>();
}
