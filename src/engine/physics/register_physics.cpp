/*
 * Registers each physics component type with the component system in one call, so code that looks
 * components up by name can find them only after this has run.
 */
#include "engine/physics/register_physics.h"

#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace nh {

void registerPhysicsComponents() {
    registerComponent<BoxCollider>();
    registerComponent<SphereCollider>();
    registerComponent<CapsuleCollider>();
    registerComponent<MeshCollider>();
    registerComponent<CharacterController>();
    registerComponent<Rigidbody>();
}

} // namespace nh
