#pragma once

// Registers the game-flow components: the screen fader and the scene helpers.
void registerFlowComponents();
