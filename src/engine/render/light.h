#pragma once
// A lamp: a point light (a bulb, a glow), a spot light (a torch on the camera) or a
// directional light (the moon), lighting each pixel of the objects it reaches.
#include "core/describe.h"

namespace nh {

class Light : public Behaviour {
    NH_COMPONENT(Light);

public:
    NH_ENUM(Type, Point, Spot, Directional);

    Type type = Type::Point;
    Color color{1, 1, 1, 1};
    float intensity = 1;
    float range = 10;     // units; point and spot lights fade to nothing there
    float spotAngle = 30; // full cone angle, degrees

    ~Light() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Describe(ComponentInfo<Light>& c) {
        c.NH_FIELD(type).NH_FIELD(color).NH_FIELD(intensity).NH_FIELD(range).NH_FIELD(spotAngle);
    }
};

} // namespace nh
