#pragma once

namespace nh {
// Registers "Animator" and "Animation" for scene files.
void registerAnimComponents();
} // namespace nh
