#pragma once

// Registers the audio subsystem's components for scene files.
void registerSoundComponents();
