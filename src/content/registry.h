#pragma once
// Every component type the game's scene files may name, registered from one place.

namespace nh::content {
void registerAllComponents();
} // namespace nh::content
