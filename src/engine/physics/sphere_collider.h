#pragma once
// A sphere collider around `center`, its radius scaled by the object's largest scale.
#include "engine/physics/collider.h"

namespace nh {

class SphereCollider : public Collider {
    NH_COMPONENT(SphereCollider);

public:
    Vec3 center{0};
    float radius = 0.5f;

protected:
    ShapeDesc shape() const override { return ShapeDesc::sphere(center, radius); }

public:
    static void Describe(ComponentInfo<SphereCollider>& c) {
        c.NH_FIELD(isTrigger).NH_FIELD(center).NH_FIELD(radius);
    }
};

} // namespace nh
