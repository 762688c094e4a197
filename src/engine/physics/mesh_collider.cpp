/*
 * Builds the collision shape from a mesh's triangles, fetching them again only when a different
 * mesh is assigned.
 */
#include "engine/physics/mesh_collider.h"

#include "engine/physics/physics_service.h"

namespace nh {

ShapeDesc MeshCollider::shape() const {
    // Full syncs ask for the shape every round, so an unchanged mesh should cost no more than this
    // comparison.
    if (mesh.get() != builtFrom_) {
        builtFrom_ = mesh.get();
        PhysicsService* s = service() ? service() : PhysicsService::current();
        triangles_ = mesh && s ? s->triangles(mesh) : nullptr;
    }
    return ShapeDesc::triangles(triangles_);
}

} // namespace nh
