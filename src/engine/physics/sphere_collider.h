#pragma once
// A sphere collider around `center`, its radius scaled by the object's largest scale.
#include "engine/physics/collider.h"

namespace nh {

class SphereCollider : public Collider {
public:
    Vec3 center{0};
    float radius = 0.5f;

    static void Describe(ComponentInfo<SphereCollider>& c) {
        c.field("isTrigger", &SphereCollider::isTrigger)
            .field("center", &SphereCollider::center)
            .field("radius", &SphereCollider::radius);
    }

protected:
    ShapeDesc shape() const override { return ShapeDesc::sphere(center, radius); }
};

} // namespace nh
