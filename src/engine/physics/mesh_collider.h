#pragma once
// A collider of a mesh's triangles, for level geometry: it never simulates (a rigidbody on its
// object makes it kinematic).
#include <memory>

#include "core/mesh.h"
#include "engine/physics/collider.h"

namespace nh {

class MeshCollider : public Collider {
    NH_COMPONENT(MeshCollider);

public:
    std::shared_ptr<Mesh> mesh;

protected:
    ShapeDesc shape() const override;

private:
    mutable const Mesh* builtFrom_ = nullptr;
    mutable std::shared_ptr<const TriangleMesh> triangles_;

public:
    static void Describe(ComponentInfo<MeshCollider>& c) { c.NH_FIELD(isTrigger).NH_FIELD(mesh); }
};

} // namespace nh
