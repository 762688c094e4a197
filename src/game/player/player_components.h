#pragma once

// Registers the player's components under the names scene files use.
void registerPlayerComponents();
