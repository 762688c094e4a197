#pragma once
// The fixtures the player flips and the ones that run by themselves: light switches with their
// bulbs, blinds (the bathroom's `open` is the clown's cue), the wall clock and the pendulum.
// Each eases its moving part toward what its state asks for, a little every frame.
#include <memory>
#include <vector>

#include "core/describe.h"

namespace nh {
class Material;
}

namespace props {
// Moves `value` by the fraction rate × dt of its remaining difference to `target`.
float ease(float value, float target, float rate, float dt);
nh::Vec3 ease(const nh::Vec3& value, const nh::Vec3& target, float rate, float dt);
} // namespace props

class LightSwitch : public nh::Behaviour {
    NH_COMPONENT(LightSwitch);

public:
    NH_ENUM(Type, Push, Toggle);

    Type type = Type::Push;
    nh::Ref<nh::GameObject> bulbLight;
    bool isOn = false;

    void Start() override;
    void Update() override;
    void PushButton();
    void Adjust();

private:
    nh::Ref<nh::Transform> myTransform;
    nh::Ref<nh::Transform> openedPosition;
    nh::Ref<nh::Transform> closedPosition;
    nh::Vec3 closedRotation{0};
    nh::Vec3 openedRotation{0};
    // The angles as last set: the transform hands Euler angles back folded, so easing from the
    // read-back would chase a target it cannot equal.
    nh::Vec3 currentRotation{0};

public:
    static void Describe(nh::ComponentInfo<LightSwitch>& c) {
        c.NH_FIELD(type)
            .NH_FIELD(bulbLight)
            .NH_FIELD(isOn)
            .NH_STATE(myTransform)
            .NH_STATE(openedPosition)
            .NH_STATE(closedPosition)
            .NH_STATE(closedRotation)
            .NH_STATE(openedRotation)
            .NH_MESSAGE(PushButton);
    }
};

class Blinds : public nh::Behaviour {
    NH_COMPONENT(Blinds);

public:
    NH_ENUM(Type, Horizontal, Vertical);

    Type type = Type::Horizontal;
    bool open = false;
    std::vector<nh::Ref<nh::Transform>> slat;

    void Start() override;
    void Update() override;
    void PushButton();
    nh::Vec3 target() const;

private:
    std::vector<nh::Vec3> angles_;

public:
    static void Describe(nh::ComponentInfo<Blinds>& c) {
        c.NH_FIELD(type).NH_FIELD(open).NH_FIELD(slat).NH_MESSAGE(PushButton);
    }
};

class Clock : public nh::Behaviour {
    NH_COMPONENT(Clock);

public:
    static constexpr float hoursToDegrees = 30;
    static constexpr float minutesToDegrees = 6;

    void Start() override;
    void Update() override;

private:
    nh::Ref<nh::Transform> h, m, s;

public:
    static void Describe(nh::ComponentInfo<Clock>& c) { c.NH_STATE(h).NH_STATE(m).NH_STATE(s); }
};

class Pendulum : public nh::Behaviour {
    NH_COMPONENT(Pendulum);

public:
    void Update() override;

    static void Describe(nh::ComponentInfo<Pendulum>&) {}
};

class Fish : public nh::Behaviour {
    NH_COMPONENT(Fish);

public:
    void Start() override;
    void Update() override;

private:
    nh::Vec3 startPosition{0};
    nh::Vec3 targetPosition{0};
    float wait = 0;
    float speed = 0;
    float distance = 0;

public:
    static void Describe(nh::ComponentInfo<Fish>& c) {
        c.NH_STATE(startPosition).NH_STATE(targetPosition).NH_STATE(wait).NH_STATE(speed).NH_STATE(distance);
    }
};

class FridgeLight : public nh::Behaviour {
    NH_COMPONENT(FridgeLight);

public:
    void Start() override;
    void Update() override;
    float maxLength() const { return maxLength_; }

private:
    float delay = 0;
    float tint = 1;
    float flicker = 0;
    float maxLength_ = 1;
    std::shared_ptr<nh::Material> mat;

public:
    static void Describe(nh::ComponentInfo<FridgeLight>& c) {
        c.NH_STATE(delay).NH_STATE(tint).NH_STATE(flicker).state("maxLength", &FridgeLight::maxLength_);
    }
};
