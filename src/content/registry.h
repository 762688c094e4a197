#pragma once
// Every component type the game's scene files may name, registered from one place.

namespace nh::content {
void registerAllComponents();
// The sound synthesis is most of the start-up's work: this starts it on worker threads (pure work,
// with noise of its own), so the window can open beside it; registerAllComponents starts it if
// nobody did, and waits for it.
void startSoundSynthesis();
} // namespace nh::content
