#pragma once
// A capsule collider: `height` end to end along `direction` (0 = X, 1 = Y, 2 = Z) around `center`.
#include "engine/physics/collider.h"

namespace nh {

class CapsuleCollider : public Collider {
public:
    Vec3 center{0};
    float radius = 0.5f;
    float height = 2;
    int direction = 1;

    static void Describe(ComponentInfo<CapsuleCollider>& c) {
        c.field("isTrigger", &CapsuleCollider::isTrigger)
            .field("center", &CapsuleCollider::center)
            .field("radius", &CapsuleCollider::radius)
            .field("height", &CapsuleCollider::height)
            .field("direction", &CapsuleCollider::direction);
    }

protected:
    ShapeDesc shape() const override { return ShapeDesc::capsule(center, radius, height, direction); }
};

} // namespace nh
