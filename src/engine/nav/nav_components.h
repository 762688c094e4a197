#pragma once

namespace nh {
// Registers NavMeshAgent for scene files.
void registerNavComponents();
} // namespace nh
