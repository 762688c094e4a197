#pragma once
// Registers the puzzle devices' components.
void registerDevicesComponents();
