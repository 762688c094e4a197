#pragma once
// A capsule collider: `height` end to end along `direction` (0 = X, 1 = Y, 2 = Z) around `center`.
#include "engine/physics/collider.h"

namespace nh {

class CapsuleCollider : public Collider {
    NH_COMPONENT(CapsuleCollider);

public:
    Vec3 center{0};
    float radius = 0.5f;
    float height = 2;
    int direction = 1;

protected:
    ShapeDesc shape() const override { return ShapeDesc::capsule(center, radius, height, direction); }

public:
    static void Describe(ComponentInfo<CapsuleCollider>& c) {
        c.NH_FIELD(isTrigger).NH_FIELD(center).NH_FIELD(radius).NH_FIELD(height).NH_FIELD(direction);
    }
};

} // namespace nh
