#pragma once
// Registers the physics components (colliders, character controller, rigidbody) by name.

namespace nh {
void registerPhysicsComponents();
} // namespace nh
