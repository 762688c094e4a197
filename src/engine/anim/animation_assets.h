#pragma once
// The animation clips scene files can name, built in code for the default figure.

namespace nh {
// Adds "Walk", "Run", "Climb", "Idle" (looping), "Scream" and "Attack" (once) to the asset
// registry as "AnimationClip" assets. Calling it again replaces them with fresh copies.
void registerAnimationAssets();
} // namespace nh
