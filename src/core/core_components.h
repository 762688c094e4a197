#pragma once

namespace nh {
// Registers the components the core itself defines.
void registerCoreComponents();
} // namespace nh
