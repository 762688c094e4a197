#pragma once
// A box collider: `size` edge lengths around `center`, in the object's frame.
#include "engine/physics/collider.h"

namespace nh {

class BoxCollider : public Collider {
public:
    Vec3 center{0};
    Vec3 size{1};

    static void Describe(ComponentInfo<BoxCollider>& c) {
        c.field("isTrigger", &BoxCollider::isTrigger)
            .field("center", &BoxCollider::center)
            .field("size", &BoxCollider::size);
    }

protected:
    ShapeDesc shape() const override { return ShapeDesc::box(center, size); }
};

} // namespace nh
