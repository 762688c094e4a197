// Shape descriptions turned into Bullet shapes, with the body's scale applied.
#include <algorithm>
#include <cmath>

#include "core/log.h"
#include "engine/physics/world_impl.h"

namespace nh {

ShapeDesc ShapeDesc::box(const Vec3& center, const Vec3& size) {
    ShapeDesc s;
    s.kind = ShapeKind::Box;
    s.center = center;
    s.size = size;
    return s;
}
ShapeDesc ShapeDesc::sphere(const Vec3& center, float radius) {
    ShapeDesc s;
    s.kind = ShapeKind::Sphere;
    s.center = center;
    s.radius = radius;
    return s;
}
// `height` is the full length including both round ends; capsuleDims takes the ends off again.
ShapeDesc ShapeDesc::capsule(const Vec3& center, float radius, float height, int axis) {
    ShapeDesc s;
    s.kind = ShapeKind::Capsule;
    s.center = center;
    s.radius = radius;
    s.height = height;
    s.axis = axis;
    return s;
}
// Sets no centre: mesh vertices are used where they are, and buildShape gives meshes a zero
// offset.
ShapeDesc ShapeDesc::triangles(std::shared_ptr<const TriangleMesh> mesh) {
    ShapeDesc s;
    s.kind = ShapeKind::Mesh;
    s.mesh = std::move(mesh);
    return s;
}

} // namespace nh

namespace nh::physics_detail {

namespace {
// Lower limit for half extents and radii, so that a flat or zero-sized shape still has some
// volume.
constexpr float kMinExtent = 1e-3f;
constexpr float kBoxMargin = 0.04f;

float maxAbs(float a, float b) {
    return std::max(std::fabs(a), std::fabs(b));
}

struct CapsuleDims {
    float radius, cylinder;
    int axis;
};
// The radius follows the larger scale across the axis and the height the scale along it. Radius
// 0.5, height 2, axis 1 and scale (1,2,3) give radius 1.5, height 4 and a cylinder of 4 - 3 = 1. A
// height below two radii leaves a cylinder of 0, which is a sphere.
CapsuleDims capsuleDims(const ShapeDesc& s, const Vec3& scale) {
    int axis = std::clamp(s.axis, 0, 2);
    float r = std::fabs(s.radius) * maxAbs(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    float h = std::fabs(s.height) * std::fabs(scale[axis]);
    // Must come before the subtraction below, so that the cylinder fits the radius really used.
    r = std::max(r, kMinExtent);
    return {r, std::max(h - 2 * r, 0.0f), axis};
}

// Returns the live tree for this mesh or builds one; `data` must not be null. The cache holds weak
// pointers, so a tree lives only as long as a body uses it. A live tree also owns its mesh, so its
// key cannot be reused for another mesh meanwhile.
std::shared_ptr<MeshShape> meshShape(const std::shared_ptr<const TriangleMesh>& data,
                                     std::map<const TriangleMesh*, std::weak_ptr<MeshShape>>& cache) {
    if (auto it = cache.find(data.get()); it != cache.end())
        if (auto shared = it->second.lock()) return shared;
    auto m = std::make_shared<MeshShape>();
    // Bullet keeps raw pointers into the index and vertex arrays, so the mesh has to live as long
    // as the tree.
    m->data = data;
    btIndexedMesh part;
    // Indices that do not fill a triangle are dropped: 7 indices make 2 triangles.
    part.m_numTriangles = int(data->indices.size() / 3);
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(data->indices.data());
    part.m_triangleIndexStride = 3 * sizeof(uint32_t);
    part.m_numVertices = int(data->vertices.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(data->vertices.data());
    part.m_vertexStride = sizeof(Vec3);
    part.m_vertexType = PHY_FLOAT;
    part.m_indexType = PHY_INTEGER;
    m->array = std::make_unique<btTriangleIndexVertexArray>();
    m->array->addIndexedMesh(part, PHY_INTEGER);
    // The flag asks for a quantized, smaller tree.
    m->shape = std::make_unique<btBvhTriangleMeshShape>(m->array.get(), true);
    // Triangles are used as they are; a margin would float movers above mesh floors.
    m->shape->setMargin(0);
    // Drop entries whose meshes are gone before adding this one.
    for (auto it = cache.begin(); it != cache.end();)
        it = it->second.expired() ? cache.erase(it) : std::next(it);
    cache[data.get()] = m;
    return m;
}
} // namespace

bool finite(float f) {
    return std::isfinite(f);
}

// Checks every field whatever the kind, and for a mesh walks all its vertices, so its cost grows
// with the mesh.
bool finiteShape(const ShapeDesc& s) {
    if (!math::finite(s.center) || !math::finite(s.size) || !finite(s.radius) || !finite(s.height))
        return false;
    if (s.kind == ShapeKind::Mesh && s.mesh)
        for (const Vec3& v : s.mesh->vertices)
            if (!math::finite(v)) return false;
    return true;
}

void refuse(const char* what) {
    log::warning(std::string("physics: refused a non-finite ") + what);
}

// Needs at least one triangle and every index in range, since meshShape hands Bullet raw arrays
// that carry no bounds check of their own.
bool validMesh(const ShapeDesc& s) {
    if (!s.mesh || s.mesh->indices.size() < 3) return false;
    for (uint32_t i : s.mesh->indices)
        if (i >= s.mesh->vertices.size()) return false;
    return true;
}

BuiltShape buildShape(const ShapeDesc& s, const Vec3& scale,
                      std::map<const TriangleMesh*, std::weak_ptr<MeshShape>>& cache) {
    BuiltShape out;
    // The offset scales with the body: centre (0,1,0) at scale 2 lies 2 above the origin.
    out.offset = bt(s.center * scale);
    switch (s.kind) {
    case ShapeKind::Box: {
        // The absolute value lets mirrored scales through. Size (2,0,2) at scale 1 becomes half
        // extents (1, 0.001, 1), and the margin below drops from 0.04 to 0.0005 so that it stays
        // inside the thin side.
        Vec3 half = glm::max(glm::abs(s.size * scale) * 0.5f, Vec3(kMinExtent));
        auto box = std::make_unique<btBoxShape>(bt(half));
        box->setMargin(std::min(kBoxMargin, 0.5f * std::min({half.x, half.y, half.z})));
        out.shape = std::move(box);
        break;
    }
    case ShapeKind::Sphere: {
        // A sphere cannot be stretched, so the largest scale wins: radius 0.5 at scale (1,-3,2)
        // becomes 1.5.
        float r =
            std::fabs(s.radius) * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
        out.shape = std::make_unique<btSphereShape>(std::max(r, kMinExtent));
        break;
    }
    case ShapeKind::Capsule: {
        CapsuleDims d = capsuleDims(s, scale);
        if (d.axis == 0)
            out.shape = std::make_unique<btCapsuleShapeX>(d.radius, d.cylinder);
        else if (d.axis == 2)
            out.shape = std::make_unique<btCapsuleShapeZ>(d.radius, d.cylinder);
        else
            out.shape = std::make_unique<btCapsuleShape>(d.radius, d.cylinder);
        break;
    }
    case ShapeKind::Mesh: {
        // The scaled shape only points at the shared tree, so `out.mesh` is what keeps that tree
        // alive for the body.
        out.mesh = meshShape(s.mesh, cache);
        out.shape = std::make_unique<btScaledBvhTriangleMeshShape>(out.mesh->shape.get(), bt(scale));
        out.offset = btVector3(0, 0, 0);
        break;
    }
    }
    return out;
}

// Takes sizes as given, with no body scale. `shape` points at a member of this same object, so a
// copy would still point into the original.
QueryShape::QueryShape(const ShapeDesc& s) {
    offset = bt(s.center);
    switch (s.kind) {
    case ShapeKind::Box: {
        Vec3 half = glm::max(glm::abs(s.size) * 0.5f, Vec3(kMinExtent));
        box = btBoxShape(bt(half));
        box.setMargin(std::min(kBoxMargin, 0.5f * std::min({half.x, half.y, half.z})));
        shape = &box;
        break;
    }
    case ShapeKind::Capsule: {
        CapsuleDims d = capsuleDims(s, Vec3(1));
        if (d.axis == 0)
            shape = &(capsuleX = btCapsuleShapeX(d.radius, d.cylinder));
        else if (d.axis == 2)
            shape = &(capsuleZ = btCapsuleShapeZ(d.radius, d.cylinder));
        else
            shape = &(capsuleY = btCapsuleShape(d.radius, d.cylinder));
        break;
    }
    case ShapeKind::Sphere:
    case ShapeKind::Mesh: // meshes cannot be swept; a sphere of the given radius stands in
        sphere = btSphereShape(std::max(std::fabs(s.radius), kMinExtent));
        shape = &sphere;
        break;
    }
}

} // namespace nh::physics_detail
