#pragma once
// The game's sound effects, made in code: every clip the sound manager, the ladders and the items
// name, so scenes can refer to them by name without any audio files.
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace nh::content {

// Each call builds them afresh; the same clips, sample for sample, every time.
std::vector<std::shared_ptr<AudioClip>> makeGameSounds();
// Every `parts`-th clip from the `part`-th on, so the synthesis can be shared out between threads
// (interleaved, as the long recipes sit together).
std::vector<std::shared_ptr<AudioClip>> makeGameSounds(size_t part, size_t parts);
// Adds every game sound to the asset registry as an AudioClip.
void registerGameSounds();

} // namespace nh::content
