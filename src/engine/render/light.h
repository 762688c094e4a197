#pragma once
// A lamp: a point light (a bulb, a glow), a spot light (a torch on the camera) or a
// directional light (the moon), lighting each pixel of the objects it reaches.
#include "core/describe.h"

namespace nh {

class Light : public Behaviour {
public:
    enum class Type { Point, Spot, Directional };
    friend const EnumInfo& describeEnum(Type) {
        static EnumInfo e{"Light.Type", {"Point", "Spot", "Directional"}};
        return e;
    }

    Type type = Type::Point;
    Color color{1, 1, 1, 1};
    float intensity = 1;
    float range = 10;     // units; point and spot lights fade to nothing there
    float spotAngle = 30; // full cone angle, degrees

    ~Light() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Describe(ComponentInfo<Light>& c) {
        c.field("type", &Light::type)
            .field("color", &Light::color)
            .field("intensity", &Light::intensity)
            .field("range", &Light::range)
            .field("spotAngle", &Light::spotAngle);
    }
};

} // namespace nh
