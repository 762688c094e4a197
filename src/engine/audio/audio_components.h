#pragma once

namespace nh {
// Registers AudioSource and AudioListener for scene files.
void registerAudioComponents();
} // namespace nh
