#pragma once
// A box collider: `size` edge lengths around `center`, in the object's frame.
#include "engine/physics/collider.h"

namespace nh {

class BoxCollider : public Collider {
    NH_COMPONENT(BoxCollider);

public:
    Vec3 center{0};
    Vec3 size{1};

protected:
    ShapeDesc shape() const override { return ShapeDesc::box(center, size); }

public:
    static void Describe(ComponentInfo<BoxCollider>& c) {
        c.NH_FIELD(isTrigger).NH_FIELD(center).NH_FIELD(size);
    }
};

} // namespace nh
