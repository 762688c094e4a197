#pragma once
// The puzzle devices' synthesised sounds: the generator's hum, the fuse box powering up, the
// flush and the dry lever, the valve's gurgle and the tap's pour.
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace nh::content {
std::vector<std::shared_ptr<AudioClip>> makeDeviceSounds();
void registerDeviceSounds();
} // namespace nh::content
