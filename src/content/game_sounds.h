#pragma once
// The game's sound effects, made in code: every clip the sound manager, the ladders and the items
// name, so scenes can refer to them by name without any audio files.
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace nh::content {

// Each call builds them afresh; the same clips, sample for sample, every time.
std::vector<std::shared_ptr<AudioClip>> makeGameSounds();
// The clips of recipes [first, first + count) only (the rest when past the end), so the synthesis
// can be shared out between threads.
std::vector<std::shared_ptr<AudioClip>> makeGameSounds(size_t first, size_t count);
size_t gameSoundCount();
// Adds every game sound to the asset registry as an AudioClip.
void registerGameSounds();

} // namespace nh::content
