/*
 * Hands seven audio component types to the engine; a component added to the sound headers needs
 * its own line here too.
 */
#include "game/audio/sound_components.h"

#include "game/audio/sound_bank.h"
#include "game/audio/sound_manager.h"

void registerSoundComponents() {
    nh::registerComponent<SoundManager>();
    nh::registerComponent<AudioManager_Fuse>();
    nh::registerComponent<DualMusicToggleController>();
    nh::registerComponent<Music>();
    nh::registerComponent<AudioVolume>();
    nh::registerComponent<Playsound>();
    nh::registerComponent<PoolAmbiance>();
}
