#pragma once
// Plain data the physics world takes and hands back: body descriptions, query hits and contact
// events. Nothing here names a Bullet type, so game-facing headers may include it.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/math.h"

namespace nh {

// Handle of a body in a PhysicsWorld. Handles of removed bodies go stale and are refused.
struct BodyId {
    uint32_t value = 0;
    explicit operator bool() const { return value != 0; }
    friend bool operator==(BodyId, BodyId) = default;
    friend auto operator<=>(BodyId, BodyId) = default;
};

constexpr uint32_t AllLayers = 0xffffffffu;
constexpr int IgnoreRaycastLayer = 2;
constexpr uint32_t DefaultRaycastLayers = AllLayers & ~(1u << IgnoreRaycastLayer);

enum class ShapeKind { Box, Sphere, Capsule, Mesh };

// Triangles for a static mesh shape; shared, so bodies of one mesh share one tree.
struct TriangleMesh {
    std::vector<Vec3> vertices;
    std::vector<uint32_t> indices;
};

// A shape in its body's frame, before the body's scale (metres).
struct ShapeDesc {
    ShapeKind kind = ShapeKind::Box;
    Vec3 center{0};
    Vec3 size{1};        // box: edge lengths
    float radius = 0.5f; // sphere, capsule
    float height = 2;    // capsule: end to end
    int axis = 1;        // capsule: 0 = X, 1 = Y, 2 = Z
    std::shared_ptr<const TriangleMesh> mesh;

    static ShapeDesc box(const Vec3& center, const Vec3& size);
    static ShapeDesc sphere(const Vec3& center, float radius);
    static ShapeDesc capsule(const Vec3& center, float radius, float height, int axis = 1);
    static ShapeDesc triangles(std::shared_ptr<const TriangleMesh> mesh);
    friend bool operator==(const ShapeDesc&, const ShapeDesc&) = default;
};

// Static bodies never move by themselves (they may be teleported); kinematic ones are moved by
// their owner and push dynamic ones; dynamic ones are simulated.
enum class BodyMotion { Static, Kinematic, Dynamic };

struct BodyDesc {
    ShapeDesc shape;
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1};
    int layer = 0; // 0..31
    bool trigger = false;
    BodyMotion motion = BodyMotion::Static;
    float mass = 1; // kilograms, dynamic bodies only
    bool gravity = true;
    void* user = nullptr;
};

struct RayHit {
    void* user = nullptr;
    BodyId body;
    Vec3 point{0};
    Vec3 normal{0};
    float distance = 0;
};

struct SweepHit {
    void* user = nullptr;
    BodyId body;
    Vec3 point{0};  // where the moving shape first touches
    Vec3 normal{0}; // out of the surface that was hit
    float distance = 0;
    float fraction = 0; // of the way from start to end
};

// `a` is the lower handle of the pair.
struct TriggerEvent {
    BodyId a, b;
    void* userA = nullptr;
    void* userB = nullptr;
    bool enter = true;
};

struct ContactPoint {
    Vec3 point{0};
    Vec3 normal{0};       // from the other body towards this one
    float separation = 0; // negative while penetrating
};

// Contacts are seen from `a`: normals point from b towards a; the deepest contact comes first.
struct CollisionEvent {
    BodyId a, b;
    void* userA = nullptr;
    void* userB = nullptr;
    std::vector<ContactPoint> contacts;
    Vec3 relativeVelocity{0}; // a's velocity minus b's, just before the step
};

} // namespace nh
